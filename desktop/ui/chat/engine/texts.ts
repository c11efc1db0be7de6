// The texts this engine shows or writes, exactly as users see them.

export const ATTACHMENT_ONLY_INPUT = '请根据附件内容进行处理。';
export const SAVE_FAILED = '保存失败';
export const NOT_SAVED_TITLE = '消息未保存，请重试';

export const NETWORK_LOST = '网络连接中断，这条消息没有收到回复，请再发送一次。';
export const SEND_THREW = '消息发送失败，请重新发送。';
export const IDLE_TIMEOUT = '等待回复超时，请再发送一次。';
export const TOOL_FAILED_DEFAULT = '工具执行失败';
export const TOOL_FAILED_GENTLE = '这一步没办成，你可以再说一次，或换个说法告诉我。';
export const TOOL_UNFINISHED = '工具未返回结果，本轮已结束。';
export const EMPTY_STOP = '⚠️ 本轮没有生成回复，请再发送一次。';
export const EMPTY_CANCELLED = '⚠️ 本轮回复已停止，没有生成内容。需要的话请再发送一次。';
export const EMPTY_ERROR = '⚠️ 本轮回复失败，请再发送一次。';
export const WARNING = '⚠️ ';

export const QUOTA_TRIMMED = '[pending] localStorage 配额超限，已清理旧条目后重试写入。';
export const QUOTA_LOST = '[pending] localStorage 配额超限，未保存消息仅保留在当前页面，刷新后可能丢失。';

export const ANSWER_NOT_SENT_TITLE = '续答未发送';
export const ANSWER_NOT_SENT_BODY = '消息保存失败，请确认网络连接和当前话题仍然存在后重试。';
export const CHANNEL_DOWN_TITLE = '终端未连接';
export const CHANNEL_DOWN_BODY = '连接恢复后请重新选择。';

export const SPECIALIST_TITLE = '抖音专员待唤醒';
export const SPECIALIST_BODY = '请先安装“抖音助手”并配置抖音账号。';

export const PPT_READY = '📊 PPT 已生成,点下方按钮下载。';
export const PPT_STEP_NAME = '导出 PPT';

export const GROUP_TITLE_DEFAULT = '会议';
export const SUPERVISOR_NAME = '主管';
export const OTHER_MEMBER_PREFIX = (name: string) => `[以下是其他成员「${name}」的产出，仅供参考，不是你的发言]`;
export const DELEGATED = (names: string) => `已将任务交给${names}，正在执行。`;
