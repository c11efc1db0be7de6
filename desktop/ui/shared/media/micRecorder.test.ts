import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NO_MICROPHONE, createChunkedRecorder, pickMime, startRecording, type MicDeps } from './micRecorder';

class FakeRecorder {
  state = 'inactive';
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  onerror: (() => void) | null = null;
  constructor(public mimeType: string, private bytes: () => number) {}
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob([new Uint8Array(this.bytes())]) });
    this.onstop?.();
  }
}

function setup(bytes = () => 5000) {
  let clock = 0;
  const track = { stop: vi.fn() };
  const stream = { getTracks: () => [track] } as unknown as MediaStream;
  const recorders: FakeRecorder[] = [];
  const deps: MicDeps = {
    getUserMedia: vi.fn(async () => stream),
    isTypeSupported: (t) => t === 'audio/webm',
    createRecorder: (_s, mime) => {
      const r = new FakeRecorder(mime ?? '', bytes);
      recorders.push(r);
      return r;
    },
    now: () => clock,
  };
  const pieces: [number, string, number][] = [];
  const recorder = createChunkedRecorder({ chunkMs: 15000, minBytes: 4096, onPiece: (b, ms) => pieces.push([ms, b.type, b.size]), deps });
  return { recorder, pieces, recorders, track, deps, tick: (ms: number) => (clock += ms) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('chunked microphone recorder', () => {
  it('stopping 40 s after the start sends pieces at 0, 15000 and 30000, then releases the microphone', async () => {
    const { recorder, pieces, track, recorders } = setup();
    await recorder.start();
    vi.advanceTimersByTime(40000);
    recorder.stop();
    expect(pieces.map((p) => p[0])).toEqual([0, 15000, 30000]);
    expect(pieces[0][1]).toBe('audio/webm');
    expect(track.stop).toHaveBeenCalled();
    expect(recorders).toHaveLength(3);
    vi.advanceTimersByTime(60000);
    expect(pieces).toHaveLength(3);
    expect(recorder.recording).toBe(false);
  });

  it('pieces under 4,096 bytes are dropped', async () => {
    const sizes = [5000, 100];
    const { recorder, pieces } = setup(() => sizes.shift() ?? 0);
    await recorder.start();
    vi.advanceTimersByTime(15000);
    recorder.stop();
    expect(pieces.map((p) => p[0])).toEqual([0]);
  });

  it('without a microphone API starting fails with the reason; a refusal passes the browser message on', async () => {
    const { deps } = setup();
    const none = createChunkedRecorder({ chunkMs: 1, minBytes: 1, onPiece: () => undefined, deps: { ...deps, getUserMedia: undefined } });
    await expect(none.start()).rejects.toThrow(NO_MICROPHONE);
    const refused = createChunkedRecorder({
      chunkMs: 1, minBytes: 1, onPiece: () => undefined,
      deps: { ...deps, getUserMedia: async () => { throw new Error('Permission denied'); } },
    });
    await expect(refused.start()).rejects.toThrow('Permission denied');
    expect(refused.recording).toBe(false);
  });

  it.each([
    [['audio/webm;codecs=opus', 'audio/webm'], 'audio/webm;codecs=opus'],
    [['audio/mp4', 'audio/ogg;codecs=opus'], 'audio/mp4'],
    [[], undefined],
  ] as [string[], string | undefined][])('supported %j → %s', (supported, mime) => expect(pickMime((t) => supported.includes(t))).toBe(mime));

  it('prefers opus in webm, then the other types in order', () => {
    expect(pickMime(() => true)).toBe('audio/webm;codecs=opus');
    expect(pickMime((type) => type === 'audio/mp4' || type === 'audio/ogg;codecs=opus')).toBe('audio/mp4');
    expect(pickMime(() => false)).toBeUndefined();
  });

  it('a recorder that cannot be made releases the microphone and fails the start', async () => {
    const { deps, track } = setup();
    const broken = createChunkedRecorder({
      chunkMs: 1, minBytes: 1, onPiece: () => undefined,
      deps: { ...deps, createRecorder: () => { throw new Error('bad type'); } },
    });
    await expect(broken.start()).rejects.toThrow('bad type');
    expect([track.stop.mock.calls.length, broken.recording]).toEqual([1, false]);
  });
});

describe('one microphone recording', () => {
  it('stopping gives the whole recording with its length and releases the microphone', async () => {
    const { deps, track, recorders, tick } = setup();
    const recorder = await startRecording(deps);
    tick(2500);
    const recording = await recorder.stop();
    expect([recording.blob.size, recording.blob.type, recording.seconds]).toEqual([5000, 'audio/webm', 2.5]);
    expect([recorders[0].state, track.stop.mock.calls.length]).toEqual(['inactive', 1]);
    await expect(recorder.stop()).rejects.toThrow('录音已结束');
  });

  it('cancelling stops the recorder and every track once', async () => {
    const { deps, track, recorders } = setup();
    const recorder = await startRecording(deps);
    recorder.cancel();
    recorder.cancel();
    expect([recorders[0].state, track.stop.mock.calls.length]).toEqual(['inactive', 1]);
  });

  it('a recorder error rejects with its text and releases the microphone', async () => {
    const { deps, track, recorders } = setup();
    const recorder = await startRecording(deps);
    recorders[0].stop = function () {
      this.onerror?.();
    };
    await expect(recorder.stop()).rejects.toThrow('录音失败');
    expect(track.stop).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['no microphone API', { getUserMedia: undefined }, NO_MICROPHONE, 0],
    ['a refusal', { getUserMedia: async () => { throw new Error('Permission denied'); } }, '麦克风不可用: Permission denied', 0],
    ['a recorder that cannot be made', { createRecorder: () => { throw new Error('bad type'); } }, '麦克风不可用: bad type', 1],
  ] as [string, Partial<MicDeps>, string, number][])('%s fails the start with the text the user sees', async (_case, change, text, released) => {
    const { deps, track } = setup();
    await expect(startRecording({ ...deps, ...change })).rejects.toThrow(text);
    expect(track.stop).toHaveBeenCalledTimes(released);
  });
});
