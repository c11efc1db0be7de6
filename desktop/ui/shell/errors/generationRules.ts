export type GenerationErrorAction = 'regenerate_image' | 'remove_reference_video' | 'retry' | 'open_console';

export interface GenerationErrorRule {
  category: string;
  message: string;
  action: GenerationErrorAction;
}

interface RuleRow extends GenerationErrorRule {
  pattern: RegExp;
}

// Checked in order; the first pattern found anywhere in the text wins.
const RULES: RuleRow[] = [
  {
    category: 'input_image_real_person',
    pattern: /InputImageSensitiveContentDetected\.PrivacyInformation|may contain real person|参考图可能包含真人面孔/i,
    message:
      '参考图可能包含真人面孔，被安全检测拦截。视频模型不支持直接使用含真人面孔的参考图，建议重新生成一张风格化的角色图。',
    action: 'regenerate_image',
  },
  {
    category: 'input_image_sensitive',
    pattern: /InputImageSensitiveContentDetected(?!\.PrivacyInformation)|输入图片可能包含敏感|输入图片可能涉及版权/i,
    message: '参考图可能包含敏感信息或涉及版权限制，请更换图片或重新生成。',
    action: 'regenerate_image',
  },
  {
    category: 'input_video_sensitive',
    pattern: /InputVideoSensitiveContentDetected|输入视频可能包含|参考视频可能包含/i,
    message: '参考视频可能包含真人或敏感内容，请移除参考视频后重试。',
    action: 'remove_reference_video',
  },
  {
    category: 'input_text_sensitive',
    // the bare code must not swallow the output-video code, whose own rule follows
    pattern: /InputTextSensitiveContentDetected|(?<!OutputVideo)SensitiveContentDetected|输入文本可能包含敏感/i,
    message: '提示词可能包含敏感信息，请修改后重试。',
    action: 'retry',
  },
  {
    category: 'output_video_sensitive',
    pattern: /OutputVideoSensitiveContentDetected|生成的视频可能包含敏感/i,
    message: '生成的视频触发安全审核，请更换输入内容后重试。',
    action: 'retry',
  },
  {
    category: 'invalid_parameter',
    pattern: /InvalidParameter\.TaskType|ratio[\s\S]*not valid|参数[\s\S]*不兼容|参数与任务类型/i,
    message: '视频生成参数与当前任务类型不兼容。如有参考图，画幅比例需跟随首帧图，请重试。',
    action: 'retry',
  },
  {
    category: 'service_unavailable',
    pattern:
      /InternalServiceError|ModelLoading|ServerOverloaded|ServiceConnectionRefused|NoAvailableService|RateLimitExceeded|请求过多|服务暂时不可用|模型加载中|限流/i,
    message: '视频生成服务暂时不可用或请求过多，请稍后重试。',
    action: 'retry',
  },
  {
    category: 'account_issue',
    pattern:
      /OperationDenied\.ServiceNotOpen|AccountOverdueError|OperationDenied\.ServiceOverdue|AccessDenied|ModelNotOpen|模型服务尚未开通|账户余额不足|账号欠费/i,
    message: '视频模型服务未开通或账户余额不足，请前往控制台开通服务或充值。',
    action: 'open_console',
  },
];

export function findGenerationErrorRule(text: string | null | undefined): GenerationErrorRule | undefined {
  if (!text) return undefined;
  const row = RULES.find((rule) => rule.pattern.test(text));
  return row ? { category: row.category, message: row.message, action: row.action } : undefined;
}
