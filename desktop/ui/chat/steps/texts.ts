export const STEP_TEXT = {
  thinking: '思考中',
  thoughtDeeply: '已深度思考',
  seconds: (n: number) => `${n}s`,
  detailsInPanel: '在右侧面板查看详情',
  rawArgsInPanel: '在右侧面板查看原始参数',
  args: '参数',
  result: '结果',
  progress: '处理进度',
  askRunning: '待你作答',
  askFailed: '提问失败',
  asked: '已提问',
  chosen: (answer: string) => `已选:${answer}`,
  andMore: (n: number) => ` 等 ${n} 题`,
  recommended: '推荐',
  reason: '推荐理由:',
  yourAnswer: '你的回答:',
  videoFailure: '视频生成',
  failed: '失败',
  pageFallback: '网页',
} as const;

/** What each video-failure action's button says and sends. */
export const FAILURE_ACTIONS: Record<string, { label: string; send: string }> = {
  regenerate_image: { label: '重新生成图片', send: '重新生成一张风格化的角色定妆图' },
  remove_reference_video: { label: '移除参考视频重试', send: '移除参考视频后重新生成视频' },
  retry: { label: '重试', send: '重新生成视频' },
  open_console: { label: '前往控制台', send: '前往火山方舟控制台' },
};
