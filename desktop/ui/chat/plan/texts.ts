// The plan card's words.
import type { Phase } from './buildCard';

export const PLAN_FALLBACK_TITLE = 'radu';

export const PHASE_WORDS: Record<Phase, string> = {
  running: '进行中',
  waiting: '等你回复',
  paused: '已暂停',
  failed: '有步骤失败',
  done: '已完成',
  idle: '等待开始',
};

export const PAUSED_LINE = '已暂停，后面几天的定时也一起停住了';
export const waitingWhileRunning = (waiting: string, running: string) => `「${waiting}」需要你定，我先去做「${running}」`;
export const waitingLine = (waiting: string) => `「${waiting}」需要你定，回复后我继续`;
export const failedLine = (failed: string) => `「${failed}」没做成，可以重试`;
export const allDoneToday = (n: number) => `今天的 ${n} 步都完成了，`;
export const nextDayAt = (start: string, day: string) => `${start} 开始${day}`;
export const nextDay = (day: string) => `接下来是${day}`;
export const PLAN_FINISHED = '整个计划已完成';
export const runningLine = (n: number, i: number) => `${n} 步里第 ${i} 步进行中`;
export const idleLine = (n: number) => `共 ${n} 步，到点自动开始`;

export const TODAY = '今天';
export const dayName = (n: number) => `第${n}天`;
export const daySpanName = (a: number, b: number) => (a === b ? dayName(a) : `第${a}—${b}天`);
export const countWord = (n: number) => `${n} 项`;

export const sectionLabel = (title: string) => `radu进度：${title}`;
export const doneLabel = (done: number, total: number) => `已完成 ${done} / ${total}`;
export const chipText = (done: number, total: number) => `计划 ${done}/${total}`;
export const chipTitle = (title: string) => `radu：${title}`;
export const POPOVER_TITLE = 'radu进度';
export const HINT_TEXT = '本对话已有radu，聊其它事情建议新建对话';
export const HINT_NEW = ' 新建对话';
export const HINT_CLOSE = '关闭提示';
export const OPEN_IN_TASKS = ' 在radu中打开';
export const PAUSE = '暂停';
export const RESUME = '继续';
export const PAUSE_FAILED = '暂停失败';
export const RESUME_FAILED = '继续失败';
export const RETRY = '重试';
export const RETRYING = '重试中';
export const RETRY_FAILED = '重试失败';
export const RECHARGE = '去充值';
export const ASSISTANT = '助手';
export const retryMark = (count: number) => `重试 ${count}/3`;
export const IN_PROGRESS = '进行中';
export const GENERATING = '生成中';
export const NEEDS_YOU = '需要你拍板';
export const OTHERS_GO_ON = ' · 其他步骤先跑着';
export const REPLY_PLACEHOLDER = '写下你的回复';
export const replyLabel = (name: string) => `回复：${name}`;
export const REPLY = '回复';
export const SENDING = '发送中';
export const WRITE_FIRST = '先写下你的回复';
export const SEND_FAILED = '发送失败，稍后重试';
export const filesChip = (n: number) => `${n} 个文件`;
export const VIEW_RESULT = '查看结果';
export const HAS_WARNING = ' · 有告警';
export const resultTitle = (name: string) => `在radu中查看「${name}」的结果`;
export const NEXT = '下一个';
export const WAITING_SCHEDULE = '等待定时';
