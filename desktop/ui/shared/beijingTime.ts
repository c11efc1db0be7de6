// Times shown to users are Beijing times whatever the machine's zone.

const CLOCK = new Intl.DateTimeFormat('zh-CN', { timeZone: 'Asia/Shanghai', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

/** "HH:mm" in Beijing time; empty for an unreadable time. */
export function beijingClock(time: string | number | Date): string {
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? '' : CLOCK.format(date);
}
