import { afterEach, describe, expect, it, vi } from 'vitest';
import { useSessionStore } from '../../../shell/session';
import { APPROVED_SCRIPTS_KEY, ensureScriptApproved, forgetScriptApprovals, SCRIPT_NOT_APPROVED_TEXT } from './approval';
import { scriptAudioSource, scriptImages, scriptText, scriptVideo } from './results';

describe('script results', () => {
  it.each([
    ['a text', 'data:image/png;base64,AA', ['data:image/png;base64,AA']],
    ['a list with every item form', ['  u1 ', { dataUrl: 'd' }, { url: 'u2' }, { b64_json: 'QQ' }, '', null, {}], ['u1', 'd', 'u2', 'data:image/png;base64,QQ']],
  ])('images from %s', (_, value, expected) => {
    expect(scriptImages(value).map((image) => image.dataUrl)).toEqual(expected);
  });

  it.each([[''], [[]], [[{ other: 1 }]], [null]])('no image in %j fails', (value) => {
    expect(() => scriptImages(value)).toThrow('模型调用脚本没有返回图片');
  });

  it('videos from bytes, a text and records', async () => {
    const fromBytes = scriptVideo(new Uint8Array([1, 2]));
    expect('blob' in fromBytes && [fromBytes.blob.type, fromBytes.blob.size]).toEqual(['video/mp4', 2]);
    expect(scriptVideo(' https://x/v.mp4 ')).toEqual({ url: 'https://x/v.mp4' });
    expect(scriptVideo({ result_url: 'r' })).toEqual({ url: 'r' });
    const blob = new Blob(['v'], { type: 'video/webm' });
    expect(scriptVideo({ blob })).toEqual({ blob });
    expect(() => scriptVideo({ id: 'task' })).toThrow('模型调用脚本没有返回视频');
  });

  it.each([
    ['data:audio/mpeg;base64,AA', { fetch: 'data:audio/mpeg;base64,AA' }],
    [{ url: 'https://x/a.mp3' }, { fetch: 'https://x/a.mp3' }],
    [{ b64_json: 'SUQz' }, { base64: 'SUQz' }],
    [{ data: 'SUQz' }, { base64: 'SUQz' }],
  ])('audio source of %j', (value, expected) => {
    expect(scriptAudioSource(value)).toEqual(expected);
  });

  it('audio without a usable value fails, text is trimmed', () => {
    expect(() => scriptAudioSource({})).toThrow('模型调用脚本没有返回音频');
    expect(scriptText('  hi \n')).toBe('hi');
    expect(scriptText(undefined)).toBe('');
  });
});

describe('script approval', () => {
  const request = { model: 'm', channelName: '渠道', baseUrl: 'https://api.example/v1', script: 'return 1' };
  afterEach(() => {
    localStorage.clear();
    useSessionStore.setState({ user: null } as never);
  });

  it('asks once per script text and again when it changes', async () => {
    const ask = vi.fn(async (_: unknown) => true);
    await ensureScriptApproved(request, ask);
    await ensureScriptApproved(request, ask);
    expect(ask).toHaveBeenCalledTimes(1);
    expect(ask.mock.calls[0][0]).toMatchObject({ model: 'm', channelName: '渠道', script: 'return 1', digest: expect.stringMatching(/^[0-9a-f]{64}$/) });
    await ensureScriptApproved({ ...request, script: 'return 2' }, ask);
    expect(ask).toHaveBeenCalledTimes(2);
  });

  it('declining fails the call and stores nothing', async () => {
    await expect(ensureScriptApproved(request, async () => false)).rejects.toThrow(SCRIPT_NOT_APPROVED_TEXT);
    expect(localStorage.getItem(APPROVED_SCRIPTS_KEY)).toBeNull();
  });

  it('concurrent first calls share one question', async () => {
    let answer: (value: boolean) => void = () => {};
    const ask = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    const calls = [ensureScriptApproved(request, ask), ensureScriptApproved(request, ask)];
    await vi.waitFor(() => expect(ask).toHaveBeenCalledTimes(1));
    answer(true);
    await Promise.all(calls);
    expect(ask).toHaveBeenCalledTimes(1);
  });

  it('approvals are per device user, and an imported script asks again', async () => {
    useSessionStore.setState({ user: { id: 7 } } as never);
    await ensureScriptApproved(request, async () => true);
    expect(JSON.parse(localStorage.getItem(`${APPROVED_SCRIPTS_KEY}::u7`) ?? '[]')).toHaveLength(1);
    useSessionStore.setState({ user: { id: 8 } } as never);
    const ask = vi.fn(async () => true);
    await ensureScriptApproved(request, ask);
    expect(ask).toHaveBeenCalledTimes(1);
    forgetScriptApprovals(['return 1']);
    await ensureScriptApproved(request, ask);
    expect(ask).toHaveBeenCalledTimes(2);
  });
});
