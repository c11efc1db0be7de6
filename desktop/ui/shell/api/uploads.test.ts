import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { setRelayAuthLostHandler } from './auth';
import { audioTranscribe, transcribeMeeting } from './audio';
import { uploadFile, uploadPercent } from './uploads';
import { homeMarketRequest } from './homeMarketRequest';
import { api } from './api';
import { DEVICE, HOME, HUB, stubBuildSettings } from './testing/env';
import { installFakeFetch, json, text } from './testing/fakeFetch';

type Outcome = { status?: number; statusText?: string; body?: string; fail?: 'error' | 'abort'; progress?: Array<[number, number, boolean]> };

/** XMLHttpRequest stand-in that plays one scripted outcome when sent. */
class FakeXhr {
  static next: Outcome = {};
  static last: FakeXhr;
  method = '';
  url = '';
  headers: Record<string, string> = {};
  sent: unknown;
  status = 0;
  statusText = '';
  responseText = '';
  upload: { onprogress?: (event: ProgressEvent) => void } = {};
  onload?: () => void;
  onerror?: () => void;
  onabort?: () => void;
  open(method: string, url: string) {
    this.method = method;
    this.url = url;
    FakeXhr.last = this;
  }
  setRequestHeader(name: string, value: string) {
    this.headers[name] = value;
  }
  abort() {
    this.onabort?.();
  }
  send(body: unknown) {
    this.sent = body;
    const outcome = FakeXhr.next;
    queueMicrotask(() => {
      for (const [loaded, total, computable] of outcome.progress ?? []) {
        this.upload.onprogress?.({ loaded, total, lengthComputable: computable } as ProgressEvent);
      }
      if (outcome.fail === 'error') return this.onerror?.();
      if (outcome.fail === 'abort') return this.onabort?.();
      this.status = outcome.status ?? 200;
      this.statusText = outcome.statusText ?? '';
      this.responseText = outcome.body ?? '';
      this.onload?.();
    });
  }
}

const relayLost = vi.fn();

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  localStorage.setItem('device.apiBase', DEVICE);
  localStorage.setItem('agent.token', 'dev');
  connection.load();
  vi.stubGlobal('XMLHttpRequest', FakeXhr);
  relayLost.mockReset();
  setRelayAuthLostHandler(relayLost);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('uploadFile', () => {
  const file = new File(['12345678'], 'a.txt');

  it.each([
    [50, 100, 50],
    [1, 3, 33],
    [120, 100, 100],
    [0, 0, 0],
  ])('percent of %d/%d is %d', (loaded, total, percent) => {
    expect(uploadPercent(loaded, total)).toBe(percent);
  });

  it('posts the fields and reports progress against the file size when the total is unknown', async () => {
    FakeXhr.next = { body: '{"id":"f1"}', progress: [[4, 0, false], [8, 16, true]] };
    const progress: unknown[] = [];
    expect(await uploadFile(file, 'lib1', (p) => progress.push(p), 'folder1')).toEqual({ id: 'f1' });
    expect(progress).toEqual([
      { loaded: 4, total: 8, percent: 50 },
      { loaded: 8, total: 16, percent: 50 },
    ]);
    const xhr = FakeXhr.last;
    expect([xhr.method, xhr.url, xhr.headers]).toEqual(['POST', `${DEVICE}/api/files`, { Authorization: 'Bearer dev' }]);
    const form = xhr.sent as FormData;
    expect([form.get('lib_id'), form.get('folder_id'), (form.get('file') as File).name]).toEqual(['lib1', 'folder1', 'a.txt']);
  });

  it('leaves out absent fields', async () => {
    FakeXhr.next = { body: '{}' };
    await uploadFile(file);
    const form = FakeXhr.last.sent as FormData;
    expect([form.has('lib_id'), form.has('folder_id')]).toEqual([false, false]);
  });

  it.each<[string, Outcome, string]>([
    ['unparsable success', { body: 'ok' }, '上传响应解析失败'],
    ['error body', { status: 413, statusText: 'Too Large', body: '{"error":"文件过大"}' }, '413 文件过大'],
    ['status text', { status: 500, statusText: 'Internal', body: '' }, '500 Internal'],
    ['network', { fail: 'error' }, '网络错误，上传失败'],
    ['abort', { fail: 'abort' }, '上传已取消'],
  ])('fails on %s', async (_name, outcome, message) => {
    FakeXhr.next = outcome;
    await expect(uploadFile(file, null, () => {})).rejects.toThrow(message);
  });

  it('reports a refused hub token without retrying', async () => {
    localStorage.setItem('device.apiBase', `${HUB}/api/relay/d1`);
    localStorage.setItem('device.relay', '1');
    connection.load();
    FakeXhr.next = { status: 401, body: '{"error":"token 无效"}' };
    await expect(uploadFile(file)).rejects.toThrow('401 token 无效');
    expect(relayLost).toHaveBeenCalledTimes(1);
    expect(FakeXhr.last.headers['X-MC-Token']).toBe('');
  });
});

describe('audio', () => {
  it('transcribes with defaults and trims the text', async () => {
    const fake = installFakeFetch();
    fake.on('POST', '/api/audio/transcriptions', json({ text: '  你好 ' }));
    expect(await audioTranscribe(new Blob(['x']), { durationSeconds: 3.14159, language: 'zh' })).toBe('你好');
    const form = fake.calls[0].body as FormData;
    expect([(form.get('file') as File).name, form.get('model'), form.get('language'), form.get('duration_seconds')]).toEqual([
      'voice.webm',
      'qwen3-asr-flash-2026-02-10',
      'zh',
      '3.14',
    ]);
  });

  it('sends meeting chunks and fails with the reply error', async () => {
    const fake = installFakeFetch();
    fake.on('POST', '/api/meetings/m%201/transcribe', json({}), json({ message: '会议不存在' }, 404));
    await transcribeMeeting('m 1', new Blob(['x']), { startMs: 1234.6, speakerCount: 0 });
    const form = fake.calls[0].body as FormData;
    expect([(form.get('file') as File).name, form.get('start_ms'), form.has('speaker_count')]).toEqual(['chunk.webm', '1235', false]);
    await expect(transcribeMeeting('m 1', new Blob(['x']))).rejects.toThrow('会议不存在');
  });

  it.each([
    [{ error: '文件过大' }, 400, '文件过大'],
    [{ error: { message: '转写服务繁忙' } }, 502, '转写服务繁忙'],
    [{ error: {} }, 502, '502'],
    [null, 500, '500'],
  ])('a failed meeting piece with %j reads as %s', async (reply, status, message) => {
    const fake = installFakeFetch();
    fake.on('POST', '/transcribe', json(reply, status));
    await expect(transcribeMeeting('m', new Blob(['x']))).rejects.toThrow(message);
  });
});

describe('market on the Home service', () => {
  it('rewrites the path, sends the Home token and wraps the reply', async () => {
    localStorage.setItem('home.token', 'home');
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/market/list', json({ code: 0, msg: 'ok', data: { items: [1], total: 3 } }));
    expect(await api.market.list({ page: 2, page_size: 10, kind: 'app' })).toEqual({ page: 2, page_size: 10, total: 3, items: [1] });
    expect(fake.calls[0].url).toBe(`${HOME}/api/v1/market/list?page=2&kind=app&page_size=10&size=10`);
    expect(fake.calls[0].headers.authorization).toBe('Bearer home');
  });

  it.each([
    ['non-2xx with msg', json({ msg: '未登录' }, 401, 'Unauthorized'), '401 未登录'],
    ['non-2xx without text', json({}, 502, 'Bad Gateway'), '502 Bad Gateway'],
    ['not JSON', text('<html>', 200), '200 网络错误(200)'],
  ])('fails on %s', async (_name, reply, message) => {
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/market/x', reply);
    await expect(homeMarketRequest('GET', '/api/market/x')).rejects.toThrow(message);
  });

  it('names the build setting when no Home base is configured', async () => {
    vi.stubEnv('VITE_QM_HOME_BASE', '');
    const fake = installFakeFetch();
    await expect(homeMarketRequest('GET', '/api/market/x')).rejects.toThrow('未配置 Home 地址(VITE_QM_HOME_BASE)');
    expect(fake.calls).toHaveLength(0);
  });

  it('developer profile fails with the reply message or the fixed text', async () => {
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/market/dev/me', json({ code: 1, msg: '' }), json({ code: 7, msg: '未认证' }));
    await expect(api.market.dev.me()).rejects.toThrow('开发者信息加载失败，请重试');
    await expect(api.market.dev.me()).rejects.toThrow('未认证');
  });

  it('adds the revision only when given', async () => {
    const fake = installFakeFetch();
    fake.on('POST', '/submit', json({ code: 0 }));
    await api.market.dev.submitItem(5);
    await api.market.dev.submitItem(5, 3);
    expect(fake.calls.map((call) => call.body)).toEqual([{}, { revision: 3 }]);
  });
});
