// One microphone recording at a time; the recorder and every track are released however it ends.

export const MIME_PREFERENCE = ['audio/webm;codecs=opus', 'audio/webm', 'audio/mp4', 'audio/ogg;codecs=opus'];

export function pickMimeType(isSupported: (type: string) => boolean): string | undefined {
  return MIME_PREFERENCE.find((type) => {
    try {
      return isSupported(type);
    } catch {
      return false;
    }
  });
}

export interface Recording {
  blob: Blob;
  seconds: number;
}

export interface Recorder {
  stop(): Promise<Recording>;
  cancel(): void;
}

export class MicrophoneError extends Error {}

/** Asks for the microphone and starts recording; errors carry the texts the user sees. */
export async function startRecording(): Promise<Recorder> {
  if (typeof MediaRecorder === 'undefined' || !navigator.mediaDevices?.getUserMedia) {
    throw new MicrophoneError('当前环境不支持麦克风录音');
  }
  let stream: MediaStream;
  try {
    stream = await navigator.mediaDevices.getUserMedia({ audio: true });
  } catch (error) {
    throw new MicrophoneError(`麦克风不可用: ${(error as Error)?.message ?? String(error)}`);
  }
  const release = () => stream.getTracks().forEach((track) => track.stop());
  let recorder: MediaRecorder;
  try {
    const mimeType = pickMimeType((type) => MediaRecorder.isTypeSupported(type));
    recorder = new MediaRecorder(stream, mimeType ? { mimeType } : undefined);
  } catch (error) {
    release();
    throw new MicrophoneError(`麦克风不可用: ${(error as Error)?.message ?? String(error)}`);
  }
  const chunks: Blob[] = [];
  recorder.ondataavailable = (event) => event.data.size && chunks.push(event.data);
  const started = performance.now();
  recorder.start();
  let finished = false;
  const finish = () => {
    finished = true;
    recorder.ondataavailable = null;
    release();
  };
  return {
    stop: () =>
      new Promise<Recording>((resolve, reject) => {
        if (finished) return reject(new MicrophoneError('录音已结束'));
        const seconds = (performance.now() - started) / 1000;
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
      if (finished) return;
      try {
        if (recorder.state !== 'inactive') recorder.stop();
      } catch {
        // stopping twice is harmless
      }
      finish();
    },
  };
}
