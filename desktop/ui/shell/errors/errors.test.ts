import { describe, expect, it } from 'vitest';
import {
  BALANCE_TEXT,
  DEFAULT_FALLBACK_TEXT,
  SPECIALIST_TEXT,
  extractToolError,
  extractToolErrorKeepingWarning,
  failureText,
  findGenerationErrorRule,
  isBalanceError,
  isErrorTitle,
  mapErrorText,
  splitBalanceNotice,
} from './index';

describe('mapErrorText', () => {
  it.each([
    ['status prefix and colon', '500: 服务内部错误', {}, '服务内部错误'],
    ['status prefix and dash', '404 - not found', {}, 'not found'],
    ['status prefix with full-width colon and quotes', '400：“参数错误”', {}, '参数错误'],
    ['server prefix', 'Server端响应报错："上游超时"', {}, '上游超时'],
    ['a WebKit network failure', 'Load failed', {}, DEFAULT_FALLBACK_TEXT],
    ['a Chromium network failure with its own fallback', 'Failed to fetch', { fallback: '保存失败' }, '保存失败'],
    ['a Firefox network failure', 'NetworkError when attempting to fetch resource.', {}, DEFAULT_FALLBACK_TEXT],
    ['server prefix any case then status', 'server端响应报错: 502 网关错误', {}, '网关错误'],
    ['no prefix comes back untouched', '  出错了 ', {}, '  出错了 '],
    ['four digits are no status', '2024 年的数据不存在', {}, '2024 年的数据不存在'],
    ['empty without fallbackOnEmpty', '   ', {}, undefined],
    ['empty with fallbackOnEmpty', '', { fallbackOnEmpty: true }, DEFAULT_FALLBACK_TEXT],
    ['own fallback', ' ', { fallbackOnEmpty: true, fallback: '保存失败' }, '保存失败'],
    ['only a status with fallbackOnEmpty', '500:', { fallbackOnEmpty: true }, DEFAULT_FALLBACK_TEXT],
    ['only a status without fallbackOnEmpty', '500', {}, undefined],
    ['balance wins over a rule', 'AccountOverdueError 余额不足', {}, BALANCE_TEXT],
    ['quota in English', '429 Insufficient_user quota for model', {}, BALANCE_TEXT],
    ['generation rule', 'task failed: RateLimitExceeded', {}, '视频生成服务暂时不可用或请求过多，请稍后重试。'],
    ['specialist code with error', '{"code":"builtin_agent_activation_required","error":" 请先激活 "}', {}, '请先激活'],
    ['specialist code without error', '{"code":"builtin_agent_activation_required"}', {}, SPECIALIST_TEXT],
  ])('%s', (_name, input, options, expected) => {
    expect(mapErrorText(input, options)).toBe(expected);
  });

  it('gives nothing for no text', () => {
    expect(mapErrorText(undefined, { fallbackOnEmpty: true })).toBeUndefined();
    expect(mapErrorText(null)).toBeUndefined();
  });

  it('takes the provider message out of a tool dump', () => {
    const dump = 'node path: canvas > video\n\n[ToolError] request failed body: {"msg":"视频时长超出限制","code":400}';
    expect(mapErrorText(dump)).toBe('视频时长超出限制');
  });
});

describe('balance test and error titles', () => {
  it.each([
    ['额度不足', true],
    ['当前积分不足', true],
    ['预扣费额度失败', true],
    ['insufficient quota', true],
    ['INSUFFICIENT_USER_QUOTA', true],
    ['insufficient funds', false],
    ['', false],
  ])('%s → %s', (text, expected) => {
    expect(isBalanceError(text)).toBe(expected);
  });

  it.each([
    ['保存失败', true],
    ['网络异常', true],
    ['服务器报错', true],
    ['提示', false],
  ])('title %s → %s', (title, expected) => {
    expect(isErrorTitle(title)).toBe(expected);
  });
});

describe('generation rules', () => {
  it.each([
    ['InputImageSensitiveContentDetected.PrivacyInformation', 'input_image_real_person'],
    ['inputimagesensitivecontentdetected', 'input_image_sensitive'],
    ['输入图片可能涉及版权', 'input_image_sensitive'],
    ['InputVideoSensitiveContentDetected', 'input_video_sensitive'],
    ['SensitiveContentDetected', 'input_text_sensitive'],
    ['OutputVideoSensitiveContentDetected', 'output_video_sensitive'],
    ['the ratio 21:9 is not valid for this task', 'invalid_parameter'],
    ['参数 resolution 与 i2v 不兼容', 'invalid_parameter'],
    ['ModelLoading', 'service_unavailable'],
    ['OperationDenied.ServiceNotOpen', 'account_issue'],
  ])('%s → %s', (text, category) => {
    expect(findGenerationErrorRule(text)?.category).toBe(category);
  });

  it('returns message and action', () => {
    expect(findGenerationErrorRule('may contain real person')).toEqual({
      category: 'input_image_real_person',
      message:
        '参考图可能包含真人面孔，被安全检测拦截。视频模型不支持直接使用含真人面孔的参考图，建议重新生成一张风格化的角色图。',
      action: 'regenerate_image',
    });
    expect(findGenerationErrorRule('all good')).toBeUndefined();
  });
});

describe('tool error extraction', () => {
  it.each([
    ['node path and body msg', 'Node Path: a > b\n\nbody: {"msg":"模型不存在"}', '模型不存在'],
    ['body message when msg blank', 'status code: 400 body: {"msg":" ","message":"bad size"}', 'bad size'],
    ['unparsable body falls back to the quoted key', '[HTTPError] body: {"error":"配额已用完", broken', '配额已用完'],
    ['message tail with request id', '[APIError] Message: 图片格式不支持 (request id: abc-123)', '图片格式不支持'],
    ['status remark dropped', 'status code: 500 message: 上游失败（status=500）', '上游失败'],
    ['chinese before an english remark', 'node path: x\n\nbody: {"msg":"余量不够；please retry later"}', '余量不够'],
    ['plain text is no dump', '普通错误 message: 不是工具错误', undefined],
    ['dump without a message', 'node path: x\n\n[ToolError] boom', undefined],
  ])('%s', (_name, text, expected) => {
    expect(extractToolError(text)).toBe(expected);
  });

  it('keeps the warning sign', () => {
    expect(extractToolErrorKeepingWarning('⚠️ [ToolError] body: {"msg":"失败了"}')).toBe('⚠️ 失败了');
    expect(extractToolErrorKeepingWarning('⚠️ 普通提醒')).toBe('⚠️ 普通提醒');
    expect(extractToolErrorKeepingWarning('就是文本')).toBe('就是文本');
  });
});

describe('balance notice split', () => {
  it('leaves a reply without notice alone', () => {
    expect(splitBalanceNotice('你好\n\n世界')).toEqual({ body: '你好\n\n世界', notice: false, details: '' });
  });

  it('moves notices and node paths into the details', () => {
    const reply = ['这是正文', `⚠️ ${BALANCE_TEXT}`, '⚠️ 积分不足，剩余 0', 'node path: a > b', '结尾'].join('\n\n');
    expect(splitBalanceNotice(reply)).toEqual({
      body: '这是正文\n\n结尾',
      notice: true,
      details: '积分不足，剩余 0\nnode path: a > b',
    });
  });
});

describe('failureText', () => {
  it.each([
    [new Error('401 密码错误'), '登录失败', '密码错误'],
    [new Error('500'), '登录失败', '登录失败'],
    [new Error(''), '注册失败', '注册失败'],
    [new Error('请求失败(502)'), 'x', '请求失败(502)'],
    ['403 已占用', 'x', '已占用'],
    [{ odd: true }, '操作失败', '操作失败'],
    [new Error('12345678 个设备'), 'x', '12345678 个设备'],
    [new Error('402 insufficient_quota'), 'x', BALANCE_TEXT],
    [new TypeError('Load failed'), '获取设备列表失败', DEFAULT_FALLBACK_TEXT],
    [new TypeError('Failed to fetch'), '登录失败', DEFAULT_FALLBACK_TEXT],
    [new Error('404 no route GET /api/devices'), '刷新设备状态失败', DEFAULT_FALLBACK_TEXT],
    [new Error('502 Bad Gateway'), '操作失败', DEFAULT_FALLBACK_TEXT],
    [new DOMException('signal timed out', 'TimeoutError'), '操作失败', DEFAULT_FALLBACK_TEXT],
  ])('%o → %j', (error, fallback, shown) => {
    expect(failureText(error, fallback)).toBe(shown);
  });
});
