import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NO_MICROPHONE, createChunkedRecorder, pickMime, type MicDeps } from './micRecorder';

class FakeRecorder {
  state = 'inactive';
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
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
  };
  const pieces: [number, string, number][] = [];
  const recorder = createChunkedRecorder({ chunkMs: 15000, minBytes: 4096, onPiece: (b, ms) => pieces.push([ms, b.type, b.size]), deps });
  return { recorder, pieces, recorders, track, deps };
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
});
