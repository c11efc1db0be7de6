// Microphone recording in back-to-back pieces of fixed length. Each piece carries its offset from
// the start, taken when the piece starts; pieces too small to hold speech are dropped. Stopping
// sends the last piece and releases the microphone and the timer.

export const MIME_PREFERENCE = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4', 'audio/ogg;codecs=opus'];

export const NO_MICROPHONE = '当前环境不支持麦克风录音';

interface RecorderLike {
  readonly state: string;
  readonly mimeType: string;
  ondataavailable: ((event: { data: Blob }) => void) | null;
  onstop: (() => void) | null;
  start(): void;
  stop(): void;
}

export interface MicDeps {
  getUserMedia?: (constraints: MediaStreamConstraints) => Promise<MediaStream>;
  isTypeSupported(type: string): boolean;
  createRecorder(stream: MediaStream, mimeType?: string): RecorderLike;
}

export interface ChunkedRecorderOptions {
  chunkMs: number;
  minBytes: number;
  onPiece(blob: Blob, startMs: number): void;
  deps?: MicDeps;
}

export interface ChunkedRecorder {
  /** Rejects with the reason when the microphone is missing or refused. */
  start(): Promise<void>;
  stop(): void;
  readonly recording: boolean;
}

export function browserMicDeps(): MicDeps {
  const media = typeof navigator !== 'undefined' ? navigator.mediaDevices : undefined;
  return {
    getUserMedia: media?.getUserMedia ? (c) => media.getUserMedia(c) : undefined,
    isTypeSupported: (type) => typeof MediaRecorder !== 'undefined' && MediaRecorder.isTypeSupported(type),
    createRecorder: (stream, mimeType) => new MediaRecorder(stream, mimeType ? { mimeType } : undefined) as unknown as RecorderLike,
  };
}

export const pickMime = (isSupported: (type: string) => boolean) => MIME_PREFERENCE.find(isSupported);

export function createChunkedRecorder({ chunkMs, minBytes, onPiece, deps = browserMicDeps() }: ChunkedRecorderOptions): ChunkedRecorder {
  let stream: MediaStream | null = null;
  let recorder: RecorderLike | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let offsetMs = 0;
  let keep = false;
  const mime = pickMime(deps.isTypeSupported);

  function startPiece(active: MediaStream) {
    const startMs = offsetMs;
    const parts: Blob[] = [];
    const piece = deps.createRecorder(active, mime);
    recorder = piece;
    piece.ondataavailable = (event) => {
      if (event.data.size) parts.push(event.data);
    };
    piece.onstop = () => {
      offsetMs += chunkMs;
      if (keep && stream) startPiece(stream);
      const blob = new Blob(parts, { type: piece.mimeType || mime || 'audio/webm' });
      if (blob.size >= minBytes) onPiece(blob, startMs);
    };
    piece.start();
    timer = setTimeout(() => {
      if (piece.state !== 'inactive') piece.stop();
    }, chunkMs);
  }

  return {
    get recording() {
      return keep;
    },
    async start() {
      if (keep) return;
      if (!deps.getUserMedia) throw new Error(NO_MICROPHONE);
      const active = await deps.getUserMedia({ audio: true, video: false });
      stream = active;
      offsetMs = 0;
      keep = true;
      startPiece(active);
    },
    stop() {
      keep = false;
      if (timer) clearTimeout(timer);
      timer = null;
      if (recorder && recorder.state !== 'inactive') recorder.stop();
      recorder = null;
      for (const track of stream?.getTracks() ?? []) track.stop();
      stream = null;
    },
  };
}
