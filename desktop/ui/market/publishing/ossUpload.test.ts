import { afterEach, describe, expect, it, vi } from 'vitest';
import { chargePrice, putToStorage } from './ossUpload';

class FakeRequest {
  static last: FakeRequest;
  static answer: { status: number } | 'network' = { status: 200 };
  headers: Record<string, string> = {};
  method = '';
  url = '';
  body: unknown;
  withCredentials = true;
  status = 0;
  upload = { onprogress: null as ((event: { lengthComputable: boolean; loaded: number; total: number }) => void) | null };
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  constructor() {
    FakeRequest.last = this;
  }
  open(method: string, url: string) {
    this.method = method;
    this.url = url;
  }
  setRequestHeader(name: string, value: string) {
    this.headers[name] = value;
  }
  send(body: unknown) {
    this.body = body;
    this.upload.onprogress?.({ lengthComputable: true, loaded: 1, total: 3 });
    this.upload.onprogress?.({ lengthComputable: true, loaded: 3, total: 3 });
    if (FakeRequest.answer === 'network') return this.onerror?.();
    this.status = FakeRequest.answer.status;
    this.onload?.();
  }
}

afterEach(() => vi.unstubAllGlobals());

describe('object storage upload', () => {
  const target = { upload_url: 'https://oss.test/put?sig=1', content_type: 'application/x-gzip', object_url: 'https://oss.test/o' };

  it('sends the file itself with the returned type and no credentials, reporting progress', async () => {
    vi.stubGlobal('XMLHttpRequest', FakeRequest);
    FakeRequest.answer = { status: 200 };
    const file = new Blob(['abc']);
    const seen: number[] = [];
    await putToStorage(file, target, 'application/gzip', (p) => seen.push(p));
    const request = FakeRequest.last;
    expect([request.method, request.url, request.body, request.withCredentials]).toEqual(['PUT', target.upload_url, file, false]);
    expect(request.headers).toEqual({ 'Content-Type': 'application/x-gzip' });
    expect(seen).toEqual([33, 100]);
  });

  it.each([
    [{ status: 403 }, '上传 OSS 失败：HTTP 403'],
    ['network' as const, '上传 OSS 失败：网络错误（检查桶 CORS）'],
  ])('fails on %j', async (answer, message) => {
    vi.stubGlobal('XMLHttpRequest', FakeRequest);
    FakeRequest.answer = answer;
    await expect(putToStorage(new Blob(['x']), { ...target, content_type: '' }, 'application/zip', () => undefined)).rejects.toThrow(message);
    expect(FakeRequest.last.headers['Content-Type']).toBe('application/zip');
  });

  it.each([
    ['0.2', 0.2],
    ['1', 1],
    ['0', null],
    ['-1', null],
    ['', null],
    ['abc', null],
  ])('price %j → %j', (text, price) => expect(chargePrice(text)).toBe(price));
});
