// The meeting's microphone: pieces of 15 s go to the device for transcription; leaving the screen
// releases everything without touching the meeting's status.
import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef, useState } from 'react';
import { api, queries } from '../../shell/api';
import { createChunkedRecorder, type ChunkedRecorder } from '../../shared/media/micRecorder';

const CHUNK_MS = 15000;
const MIN_BYTES = 4096;

export function useMeetingRecorder(meetingId: string) {
  const client = useQueryClient();
  const [recording, setRecording] = useState(false);
  const [error, setError] = useState('');
  const recorder = useRef<ChunkedRecorder | null>(null);

  useEffect(() => {
    const made = createChunkedRecorder({
      chunkMs: CHUNK_MS,
      minBytes: MIN_BYTES,
      onPiece: (blob, startMs) => {
        api.transcribeMeeting(meetingId, blob, { startMs }).then(
          () => {
            setError('');
            void client.invalidateQueries({ queryKey: queries.meetingSegments(meetingId).queryKey });
          },
          (failure: unknown) => console.warn('会议分段转写失败(已跳过该段):', failure instanceof Error ? failure.message : String(failure)),
        );
      },
    });
    recorder.current = made;
    return () => made.stop();
  }, [meetingId, client]);

  return {
    recording,
    error,
    /** True when the microphone started. */
    async start(): Promise<boolean> {
      setError('');
      try {
        await recorder.current!.start();
        setRecording(true);
        return true;
      } catch (failure) {
        setError(failure instanceof Error ? failure.message : String(failure));
        return false;
      }
    },
    stop() {
      recorder.current?.stop();
      setRecording(false);
    },
  };
}
