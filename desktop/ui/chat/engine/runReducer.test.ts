import { describe, expect, it } from 'vitest';
import { readChatEvent } from './events';
import { idleLimit, promptCount } from './idleLimit';
import { initialRunState, reduceRun, type RunOptions, type RunState } from './runReducer';
import type { ChatMessage, ToolStep } from './types';

const reply = (over: Partial<ChatMessage> = {}): ChatMessage => ({ id: 'r', role: 'assistant', content: '', createdAt: '2026-01-01T00:00:00.000Z', pending: true, ...over });
const frame = (type: string, fields: Record<string, unknown> = {}) => ({ type, conv_id: 'T', topic_id: 'T', trace_id: 'x', ...fields });

function play(frames: Record<string, unknown>[], options: RunOptions = {}, start = reply()): RunState {
  let state = initialRunState(start);
  for (const f of frames) {
    const event = readChatEvent(f);
    if (event) state = reduceRun(state, event, options);
  }
  return state;
}

const call = (id: string, name: string, args: unknown = {}) => frame('tool.call', { call: { id, name, skill_id: `${name}-skill`, args } });
const result = (id: string, data: unknown, extra: Record<string, unknown> = {}) => frame('tool.result', { result: { id, data, failed: false, ...extra } });
const done = (finish = 'stop', extra: Record<string, unknown> = {}) => frame('done', { finish, ...extra });
const statuses = (s: RunState) => s.reply.tools?.map((t) => [t.id, t.status, t.result]);

describe('run reducer', () => {
  it('grows text and reasoning and anchors steps', () => {
    const s = play([frame('assistant.reasoning', { text: '想' }), frame('assistant.delta', { text: '你好   ' }), call('c1', 'web_search', { q: 1 }), frame('assistant.delta', { text: '世界' })]);
    expect(s.reply).toMatchObject({ content: '你好   世界', reasoning: '想' });
    expect(s.reply.tools).toEqual([{ id: 'c1', name: 'web_search', type: 'web_search-skill', args: { q: 1 }, status: 'running', textAnchor: '你好', reasoningAt: 1 }]);
  });

  it.each<[string, Record<string, unknown>[], unknown[]]>([
    ['result with unknown id ends the first running step', [call('a', 'x'), call('b', 'y'), result('zzz', 'ok')], [['a', 'success', 'ok'], ['b', 'running', undefined]]],
    ['failed result', [call('a', 'x'), result('a', 'bad', { failed: true })], [['a', 'error', 'bad']]],
    ['progress with unknown id and a tool adds a step', [frame('tool.progress', { result: { id: 'p', data: { tool: 'image_generate', percent: 5 } } })], [['p', 'running', undefined]]],
    ['progress with unknown id and no tool is ignored', [frame('tool.progress', { result: { id: 'p', data: { percent: 5 } } })], []],
    ['tool.call with a non-object call is ignored', [frame('tool.call', { call: 'web_search' }), frame('tool.call', { call: { name: 'x' } })], []],
    ['done stop ends running steps', [call('a', 'x'), done('stop')], [['a', 'error', '工具未返回结果，本轮已结束。']]],
    ['done interrupt leaves running steps', [call('a', 'x'), done('interrupt')], [['a', 'running', undefined]]],
    ['done cancelled leaves running steps', [call('a', 'x'), done('cancelled')], [['a', 'running', undefined]]],
  ])('%s', (_name, frames, expected) => {
    expect(statuses(play(frames)) ?? []).toEqual(expected);
  });

  it('keeps the progress payload on its step', () => {
    const s = play([call('a', 'image_generate'), frame('tool.progress', { result: { id: 'a', data: { tool: 'image_generate', total: 2, images: [] } } })]);
    expect(s.reply.tools![0].progress).toEqual({ tool: 'image_generate', total: 2, images: [] });
  });

  it.each([
    ['tool_failed', { error: 'raw', code: 'tool_failed' }, '前文\n\n⚠️ 这一步没办成，你可以再说一次，或换个说法告诉我。', 'raw'],
    ['empty', { error: '' }, '前文\n\n⚠️ 工具执行失败', '工具执行失败'],
    ['server text', { error: 'Server端响应报错: 磁盘已满' }, '前文\n\n⚠️ 磁盘已满', '磁盘已满'],
  ])('tool.error %s', (_name, fields, content, stepText) => {
    const s = play([frame('assistant.delta', { text: '前文' }), call('a', 'x'), frame('tool.error', fields)]);
    expect(s.reply.content).toBe(content);
    expect(s.reply.tools![0]).toMatchObject({ status: 'error' });
    if (_name !== 'tool_failed') expect(s.reply.tools![0].result).toBe(stepText);
  });

  it('raises the specialist notice for an activation error', () => {
    const s = play([frame('tool.error', { error: '{"code":"builtin_agent_activation_required"}' })]);
    expect(s.effects).toEqual([{ kind: 'specialist' }]);
  });

  it.each<[string, Record<string, unknown>[], RunOptions, string]>([
    ['nothing at all', [done('stop')], {}, '⚠️ 本轮没有生成回复，请再发送一次。'],
    ['odd finish value stays empty', [done('length')], {}, ''],
    ['fallback with no steps', [done('stop')], { completedContentFallback: '已创建任务树并开始执行' }, '已创建任务树并开始执行'],
    ['fallback with a successful step', [call('a', 'x'), result('a', 1), done('stop')], { completedContentFallback: 'F' }, 'F'],
    ['no fallback with a failed step', [call('a', 'x'), result('a', 1, { failed: true }), done('stop')], { completedContentFallback: 'F' }, ''],
    ['no fallback with a running step', [call('a', 'x'), done('stop')], { completedContentFallback: 'F' }, ''],
    [
      'delegate summary: duplicates once, handled forgotten, failed left out',
      [
        frame('assistant.delta', { text: '好的' }),
        call('d1', 'meeting_delegate', { agent_id: 'douyin-specialist', task: 'a' }),
        call('d2', 'meeting_delegate', JSON.stringify({ agent_id: 'new-media-operator', task: 'b' })),
        call('d3', 'meeting_delegate', { agent_id: 'image-designer' }),
        call('d4', 'meeting_delegate', { agent_id: 'video-editor' }),
        call('d5', 'meeting_delegate', { agent_id: 'custom-x' }),
        result('d1', { ok: true }),
        result('d2', '{"status":"done"}'),
        result('d3', { handled: true }),
        result('d4', { status: 'failed' }),
        result('d5', {}),
        done('stop'),
      ],
      { trackDelegates: true },
      '好的\n\n已将任务交给新媒体运营专员、custom-x，正在执行。',
    ],
    ['no summary unless stop', [call('d1', 'meeting_delegate', { agent_id: 'x' }), result('d1', {}), done('interrupt')], { trackDelegates: true }, ''],
  ])('done: %s', (_name, frames, options, content) => {
    expect(play(frames, options).reply.content).toBe(content);
  });

  it('stores usage, finish and reports the context', () => {
    const s = play([frame('assistant.delta', { text: 'x' }), done('length', { usage: { total_tokens: 5 }, context: { budget: 100, used: 5, compacted: false } })]);
    expect(s.finish).toBe('length');
    expect(s.reply.usage).toEqual({ total_tokens: 5 });
    expect(s.effects).toEqual([{ kind: 'context', context: { budget: 100, used: 5, compacted: false } }]);
    expect(play([done('stop', { context: { budget: 0 } })]).effects).toEqual([]);
  });

  it.each<[string, Record<string, unknown>[], Partial<ChatMessage>]>([
    ['image urls and file refs, invalid dropped', [call('i', 'image_generate'), result('i', { images: ['file:a1', 'file:a1', 'https://h/x.png', 'file:-bad', 'ftp://h/x', 'http://', 7], candidates: ['file:zz'] })], { generatedImages: ['file:a1', 'https://h/x.png'] }],
    ['video refs', [call('v', 'video_generate'), result('v', { videos: ['file:v1'] })], { generatedVideos: ['file:v1'] }],
    ['text with a library line', [call('i', 'image_generate'), result('i', '生成 file:skip\n资料库素材 ： file:k1, file:k2 file:k1')], { generatedImages: ['file:k1', 'file:k2'] }],
    ['text without a library line', [call('i', 'image_generate'), result('i', '见 file:a file:b_c-d')], { generatedImages: ['file:a', 'file:b_c-d'] }],
    ['failed text result', [call('i', 'image_generate'), result('i', 'file:a', { failed: true })], { generatedImages: undefined }],
    ['failed object result', [call('v', 'video_generate'), result('v', { videos: ['file:v'] }, { failed: true })], { generatedVideos: undefined }],
    ['other tools bring nothing', [call('w', 'web_search'), result('w', { images: ['file:a'] })], { generatedImages: undefined }],
  ])('media: %s', (_name, frames, expected) => {
    const r = play(frames).reply;
    expect({ generatedImages: r.generatedImages, generatedVideos: r.generatedVideos, ...expected }).toEqual({ generatedImages: r.generatedImages, generatedVideos: r.generatedVideos });
  });

  it('hands successful calendar results on', () => {
    const s = play([call('c', 'calendar_create'), result('c', '<ics-data filename="a.ics">QQ==</ics-data>')]);
    expect(s.effects.map((e) => e.kind)).toEqual(['toolResult', 'calendar']);
  });

  it('takes the product-image resume and sets questions with the run state', () => {
    const meta = { conv_id: 'T#act#1', agent_id: 'image-designer' };
    const s = play([frame('assistant.delta', { text: 'a', product_image_upload_resume: meta }), frame('interrupt', { interrupt: { id: 'q1', questions: [{ question: '?' }] } })], { interruptState: 'staged', resumeMeta: meta });
    expect(s.reply).toMatchObject({ productImageUploadResume: meta, interrupt: { id: 'q1' }, interruptState: 'staged', interruptResume: meta });
    expect(play([frame('interrupt', { interrupt: 'text' })]).reply.interrupt).toBeUndefined();
  });

  it('publishes a new reply per event and keeps untouched steps', () => {
    const s1 = play([call('a', 'x'), call('b', 'y')]);
    const s2 = reduceRun(s1, readChatEvent(frame('tool.progress', { result: { id: 'b', data: { tool: 'y' } } }))!);
    expect(s2.reply).not.toBe(s1.reply);
    expect(s2.reply.tools![0]).toBe(s1.reply.tools![0]);
    expect(s2.reply.tools![1]).not.toBe(s1.reply.tools![1]);
  });
});

describe('idle limit', () => {
  const running = (name: string, args: unknown): ToolStep => ({ id: name, name, status: 'running', args });
  it.each<[string, ToolStep[], number]>([
    ['no steps', [], 105_000],
    ['video', [running('video_generate', {})], 915_000],
    ['finished video', [{ ...running('video_generate', {}), status: 'success' }], 105_000],
    ['3 distinct prompts and a repeated prompt', [running('image_generate', { prompt: 'b', prompts: ['a', 'b', 'c', ' '] })], 915_000],
    ['malformed prompts', [running('image_generate', { prompts: 'x' })], 315_000],
    ['non-object args', [running('image_generate', 'x')], 315_000],
    ['video beats one image', [running('image_generate', {}), running('video_generate', {})], 915_000],
    ['four images beat video', [running('image_generate', { prompts: ['a', 'b', 'c', 'd'] }), running('video_generate', {})], 1_215_000],
  ])('%s', (_name, tools, expected) => {
    expect(idleLimit(tools)).toBe(expected);
  });
  it('counts at least one prompt', () => expect(promptCount({ prompt: '  ' })).toBe(1));
});
