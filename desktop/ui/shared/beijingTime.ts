// Device times are shown in Beijing time wherever the machine's own zone is.
const FORMAT = new Intl.DateTimeFormat('zh-CN', {
  timeZone: 'Asia/Shanghai',
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
  hour: '2-digit',
  minute: '2-digit',
  second: '2-digit',
  hour12: false,
});

/** "YYYY-MM-DD HH:mm:ss" in Beijing time, or "-" for a missing or unreadable time. */
export function formatBeijingTime(value: unknown): string {
  if (value === null || value === undefined || value === '') return '-';
  const date = new Date(typeof value === 'number' && value < 1e12 ? value * 1000 : (value as string | number));
  if (Number.isNaN(date.getTime())) return '-';
  const parts = Object.fromEntries(FORMAT.formatToParts(date).map((part) => [part.type, part.value]));
  return `${parts.year}-${parts.month}-${parts.day} ${parts.hour}:${parts.minute}:${parts.second}`;
}
