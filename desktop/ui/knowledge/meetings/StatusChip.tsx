import { statusText } from './meetingRules';

const TONES: Record<string, string> = {
  recording: 'bg-red-500/15 text-red-600 dark:text-red-400',
  ended: 'bg-emerald-500/15 text-emerald-600 dark:text-emerald-400',
};

export function StatusChip({ status }: { status?: string }) {
  return (
    <span data-status={status} className={`inline-flex w-fit items-center gap-1 rounded-full px-2 py-0.5 text-xs ${TONES[status ?? ''] ?? 'bg-muted text-muted-foreground'}`}>
      {status === 'recording' && <span className="h-1.5 w-1.5 rounded-full bg-red-500" />}
      {statusText(status)}
    </span>
  );
}
