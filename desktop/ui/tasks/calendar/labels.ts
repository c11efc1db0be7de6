import { parseDate } from './dates';

// Chinese long forms of calendar dates; the date is a calendar day, so it is formatted in UTC.

const monthForm = new Intl.DateTimeFormat('zh-CN', { timeZone: 'UTC', year: 'numeric', month: 'long' });
const dayForm = new Intl.DateTimeFormat('zh-CN', { timeZone: 'UTC', year: 'numeric', month: 'long', day: 'numeric', weekday: 'long' });

export const monthLabel = (month: string) => monthForm.format(parseDate(`${month}-01`));
export const longDayLabel = (date: string) => dayForm.format(parseDate(date));

export const WEEKDAYS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
