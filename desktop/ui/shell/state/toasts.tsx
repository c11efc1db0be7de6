// Short notices at the top right that go by themselves after 1.8 s.
import { toast, Toaster } from 'sonner';
import { mapErrorText } from '../errors';

export const TOAST_DURATION_MS = 1800;

export type ToastTone = 'success' | 'error' | 'info';

export interface Notice {
  id: number;
  title: string;
  message?: string;
  tone: ToastTone;
}

let lastId = 0;

function show(tone: ToastTone, title: string, message?: string): Notice {
  const notice: Notice = { id: ++lastId, title, message, tone };
  toast[tone](title, { id: notice.id, description: message || undefined, duration: TOAST_DURATION_MS });
  return notice;
}

export const notices = {
  success: (title: string, message?: string) => show('success', title, message),
  error: (title: string, message?: string) => show('error', title, mapErrorText(message ?? '', { fallbackOnEmpty: true })),
  info: (title: string, message?: string) => show('info', title, message),
};

/** Always mounted by the root. */
export function NoticeHost() {
  return <Toaster position="top-right" richColors closeButton={false} duration={TOAST_DURATION_MS} />;
}
