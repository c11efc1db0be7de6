// The supervisor's words in a group turn.
export const SUPERVISOR_NAME = '主管';
export const SUPERVISOR_AVATAR = '🧠';
export const SUPERVISOR_PREFIX = '🧠 主管:';
export const GROUP_TITLE_FALLBACK = '讨论组';
export const DECISION_TIMED_OUT = '编排决策超时，本轮已停止，请稍后重新发送。';
export const DECISION_FAILED = '编排决策失败，本轮已停止，请稍后重新发送。';
export const NO_DISCUSSION = '(暂无)';
export const taskCancelled = (name: string) => `已取消「${name}」的任务执行。`;
export const approvalText = (memberName: string, instruction: string) => `主管想让 ${memberName} 执行任务:${instruction}`;
export const APPROVE = '批准执行';
export const REFUSE = '取消';
