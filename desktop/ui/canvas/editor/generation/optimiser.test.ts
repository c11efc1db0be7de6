import { beforeEach, describe, expect, it, vi } from 'vitest';

const fakes = vi.hoisted(() => ({
  notices: { info: vi.fn(), error: vi.fn(), success: vi.fn() },
  chat: vi.fn(),
  ready: true,
  openConfigDialog: vi.fn(),
}));
vi.mock('../../../shell/state', () => ({ notices: fakes.notices }));
vi.mock('../../generation/chat/chatText', () => ({ EMPTY_REPLY_TEXT: '没有返回内容', generateChatText: fakes.chat }));
vi.mock('../../ai/models', () => ({ isAiConfigReady: () => fakes.ready }));
vi.mock('../../ai/configStore', () => ({
  readAiConfig: () => ({ textModel: 'text-model' }),
  useAiConfigStore: { getState: () => ({ openConfigDialog: fakes.openConfigDialog }) },
}));

import { OPTIMISER_INSTRUCTION, OPTIMISER_TEXTS, optimisePrompt } from './optimiser';

beforeEach(() => {
  vi.clearAllMocks();
  fakes.ready = true;
});

const run = (text: string, signal = new AbortController().signal) => {
  const shown: string[] = [];
  return optimisePrompt(text, (t) => shown.push(t), signal).then((result) => ({ result, shown }));
};

describe('一键优化', () => {
  it('streams the answer with the instruction as the system message and the trimmed text as the user one', async () => {
    fakes.chat.mockImplementation(async (_ai, _model, _messages, onText) => {
      onText('更');
      onText('更好 @[node:a]');
      return '更好 @[node:a]';
    });
    const { result, shown } = await run('  好 @[node:a] ');
    expect(result).toBe('更好 @[node:a]');
    expect(shown).toEqual(['更', '更好 @[node:a]', '更好 @[node:a]']);
    expect(fakes.chat.mock.calls[0].slice(1, 3)).toEqual([
      'text-model',
      [
        { role: 'system', content: OPTIMISER_INSTRUCTION },
        { role: 'user', content: '好 @[node:a]' },
      ],
    ]);
  });

  it.each([
    ['blank text', '  ', true, OPTIMISER_TEXTS.empty],
    ['no usable text model', '猫', false, OPTIMISER_TEXTS.noModel],
  ])('%s warns and sends nothing', async (_, text, ready, warning) => {
    fakes.ready = ready;
    expect((await run(text)).result).toBeNull();
    expect(fakes.notices.info).toHaveBeenCalledWith(warning);
    expect(fakes.chat).not.toHaveBeenCalled();
    expect(fakes.openConfigDialog).toHaveBeenCalledTimes(ready ? 0 : 1);
  });

  it('an empty answer warns and puts the text back', async () => {
    fakes.chat.mockImplementation(async (_ai, _model, _messages, onText) => {
      onText('没有返回内容');
      return '没有返回内容';
    });
    const { result, shown } = await run('猫');
    expect([result, shown]).toEqual([null, ['猫']]);
    expect(fakes.notices.info).toHaveBeenCalledWith(OPTIMISER_TEXTS.noAnswer);
  });

  it.each([
    [new Error('额度不足'), '额度不足'],
    [new Error(''), OPTIMISER_TEXTS.failed],
  ])('a failure shows %s', async (error, text) => {
    fakes.chat.mockRejectedValue(error);
    expect((await run('猫')).shown).toEqual(['猫']);
    expect(fakes.notices.error).toHaveBeenCalledWith(text);
  });

  it('a cancellation says nothing', async () => {
    const controller = new AbortController();
    fakes.chat.mockImplementation(async () => {
      controller.abort();
      throw new DOMException('aborted', 'AbortError');
    });
    expect(await run('猫', controller.signal)).toEqual({ result: null, shown: [] });
    expect(fakes.notices.error).not.toHaveBeenCalled();
    expect(fakes.notices.info).not.toHaveBeenCalled();
  });
});
