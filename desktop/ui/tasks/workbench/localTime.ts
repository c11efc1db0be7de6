import { readDeviceInstant } from '../time/deviceTime';

// Browser-local times for the inspector, the board and the activity list.

const withClock = new Intl.DateTimeFormat('zh-CN', { month: 'numeric', day: 'numeric', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

export function localTime(text: string | undefined, offset: number | undefined, fallback: string): string {
  const instant = readDeviceInstant(text, offset);
  return instant === undefined ? fallback : withClock.format(instant);
}
