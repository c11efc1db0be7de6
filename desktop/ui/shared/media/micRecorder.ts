// The microphone, recorded either in back-to-back pieces of fixed length or as one recording.
// Both ask for it the same way, prefer the same types and release the recorder and every track
// however the recording ends.

export const MIME_PREFERENCE = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4', 'audio/ogg;codecs=opus'];

export const NO_MICROPHONE = '当前环境不支持麦克风录音';

/** The text shown when the microphone exists but could not be opened. */
export const microphoneUnavailable = (error: unknown) => `麦克风不可用: ${(error as Error)?.message ?? String(error)}`;

export class MicrophoneError extends Error {}

interface RecorderLike {
  readonly state: string;
  readonly mimeType: string;
  ondataavailable: ((event: { data: Blob }) => void) | null;
  onstop: (() => void) | null;
  onerror?: (() => void) | null;
  start(): void;
  stop(): void;
}

export interface MicDeps {
  /** Missing when this environment cannot record the microphone. */
  getUserMedia?: (constraints: MediaStreamConstraints) => Promise<MediaStream>;
  isTypeSupported(type: string): boolean;
  createRecorder(stream: MediaStream, mimeType?: string): RecorderLike;
  now(): number;
}

export function browserMicDeps(): MicDeps {
  const media = typeof navigator !== 'undefined' ? navigator.mediaDevices : undefined;
  const canRecord = typeof MediaRecorder !== 'undefined' && !!media?.getUserMedia;
  return {
    getUserMedia: canRecord ? (c) => media!.getUserMedia(c) : undefined,
    isTypeSupported: (type) => typeof MediaRecorder !== 'undefined' && MediaRecorder.isTypeSupported(type),
    createRecorder: (stream, mimeType) => new MediaRecorder(stream, mimeType ? { mimeType } : undefined) as unknown as RecorderLike,
    now: () => performance.now(),
  };
}

export const pickMime = (isSupported: (type: string) => boolean) =>
  MIME_PREFERENCE.find((type) => {
    try {
      return isSupported(type);
    } catch {
      return false;
    }
  });

/** Fails with NO_MICROPHONE when there is no microphone API; a refusal passes the browser's error on. */
function openMicrophone(deps: MicDeps): Promise<MediaStream> {
  if (!deps.getUserMedia) return Promise.reject(new MicrophoneError(NO_MICROPHONE));
  return deps.getUserMedia({ audio: true, video: false });
}

function release(recorder: RecorderLike | null, stream: MediaStream | null) {
  try {
    if (recorder && recorder.state !== 'inactive') recorder.stop();
  } catch {
    // a recorder that already stopped needs nothing more
  }
  for (const track of stream?.getTracks() ?? []) track.stop();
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

/** Each piece carries its offset from the start, taken when it starts; pieces too small to hold speech are dropped. */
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

  function stop() {
    keep = false;
    if (timer) clearTimeout(timer);
    timer = null;
    const [active, open] = [recorder, stream];
    recorder = null;
    stream = null;
    release(active, open);
  }

  return {
    get recording() {
      return keep;
    },
    async start() {
      if (keep) return;
      const active = await openMicrophone(deps);
      stream = active;
      offsetMs = 0;
      keep = true;
      try {
        startPiece(active);
      } catch (error) {
        stop();
        throw error;
      }
    },
    stop,
  };
}

export interface Recording {
  blob: Blob;
  seconds: number;
}

export interface Recorder {
  stop(): Promise<Recording>;
  cancel(): void;
}

/** Asks for the microphone and starts one recording; errors carry the texts the user sees. */
export async function startRecording(deps: MicDeps = browserMicDeps()): Promise<Recorder> {
  let stream: MediaStream;
  let recorder: RecorderLike;
  try {
    stream = await openMicrophone(deps);
  } catch (error) {
    throw error instanceof MicrophoneError ? error : new MicrophoneError(microphoneUnavailable(error));
  }
  try {
    recorder = deps.createRecorder(stream, pickMime(deps.isTypeSupported));
  } catch (error) {
    release(null, stream);
    throw new MicrophoneError(microphoneUnavailable(error));
  }
  const chunks: Blob[] = [];
  recorder.ondataavailable = (event) => {
    if (event.data.size) chunks.push(event.data);
  };
  const started = deps.now();
  recorder.start();
  let finished = false;
  const finish = () => {
    finished = true;
    // Detached first so a recorder that reports again while stopping cannot finish twice.
    recorder.ondataavailable = recorder.onstop = recorder.onerror = null;
    release(recorder, stream);
  };
  return {
    stop: () =>
      new Promise<Recording>((resolve, reject) => {
        if (finished) return reject(new MicrophoneError('录音已结束'));
        const seconds = (deps.now() - started) / 1000;
        recorder.onstop = () => {
          const blob = new Blob(chunks, { type: recorder.mimeType || 'audio/webm' });
          finish();
          resolve({ blob, seconds });
        };
        recorder.onerror = () => {
          finish();
          reject(new MicrophoneError('录音失败'));
        };
        try {
          recorder.stop();
        } catch (error) {
          finish();
          reject(error);
        }
      }),
    cancel: () => {
      if (!finished) finish();
    },
  };
}
