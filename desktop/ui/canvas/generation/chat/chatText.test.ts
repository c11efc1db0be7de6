// @vitest-environment node
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { defaultConfig } from '../../ai/defaults';
import type { AiConfig, ApiFormat } from '../../ai/types';
import { EMPTY_REPLY_TEXT, generateChatText } from './chatText';
import type { ChatMessage } from './messages';

interface Seen {
  url: string;
  headers: IncomingMessage['headers'];
  body: string;
}

let server: Server;
let base = '';
const seen: Seen[] = [];
let reply: () => { status: number; type?: string; body: string } = () => ({ status: 200, body: '' });

beforeAll(async () => {
  server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => {
      seen.push({ url: req.url ?? '', headers: req.headers, body: Buffer.concat(chunks).toString('utf8') });
      const answer = reply();
      res.writeHead(answer.status, { 'Content-Type': answer.type ?? 'text/event-stream' });
      res.end(answer.body);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));
beforeEach(() => {
  seen.length = 0;
});

function configWith(apiFormat: ApiFormat, patch: Partial<AiConfig> = {}): AiConfig {
  return {
    ...defaultConfig(),
    systemPrompt: '你是导演',
    channels: [{ id: 'c', name: '渠道', baseUrl: base, apiKey: 'sk-chat-1', apiFormat, models: [{ name: 'chat-m', capability: 'text' }] }],
    ...patch,
  };
}

const sse = (...events: unknown[]) => events.map((event) => `data: ${typeof event === 'string' ? event : JSON.stringify(event)}\n\n`).join('');
const messages: ChatMessage[] = [
  { role: 'user', content: [{ type: 'text', text: '看图' }, { type: 'image_url', image_url: { url: 'data:image/png;base64,QQ==' } }] },
  { role: 'assistant', content: '好的' },
  { role: 'tool', content: '{"ok":true}', callId: 'call-7' },
];

async function chat(config: AiConfig, list = messages) {
  const seenTexts: string[] = [];
  const text = await generateChatText(config, 'c::chat-m', list, (t) => seenTexts.push(t));
  return { text, seenTexts };
}

describe('chat text on provider channels over a real listener', () => {
  it('Responses: input items, no reasoning for "auto", streamed deltas', async () => {
    reply = () => ({ status: 200, body: sse({ type: 'response.output_text.delta', delta: '你' }, { type: 'response.output_text.delta', delta: '好' }, '[DONE]') });
    const { text, seenTexts } = await chat(configWith('openai'));
    expect([text, seenTexts]).toEqual(['你好', ['你', '你好']]);
    expect(seen[0].url).toBe('/v1/responses');
    expect(seen[0].headers.authorization).toBe('Bearer sk-chat-1');
    expect(seen[0].headers.accept).toBe('text/event-stream');
    expect(JSON.parse(seen[0].body)).toEqual({
      model: 'chat-m',
      input: [
        { role: 'system', content: '你是导演' },
        { role: 'user', content: [{ type: 'input_text', text: '看图' }, { type: 'input_image', image_url: 'data:image/png;base64,QQ==' }] },
        { role: 'assistant', content: '好的' },
        { type: 'function_call_output', call_id: 'call-7', output: '{"ok":true}' },
      ],
      stream: true,
    });
  });

  it.each([
    ['a set effort is sent', { reasoningEffort: 'high' }, sse({ type: 'response.completed', response: { output_text: '完成' } }), '完成'],
    ['message items when nothing streamed', {}, sse({ output: [{ type: 'message', content: [{ text: 'a' }, { text: 'b' }] }] }), 'ab'],
  ])('Responses: %s', async (_, patch, body, expected) => {
    reply = () => ({ status: 200, body });
    expect((await chat(configWith('ark', patch))).text).toBe(expected);
    if ('reasoningEffort' in patch) expect(JSON.parse(seen[0].body).reasoning).toEqual({ effort: 'high' });
  });

  it.each([
    ['a stream error', 200, sse({ type: 'error', error: { message: '模型过载' } }), '模型过载'],
    ['a failed completed response', 200, sse({ type: 'response.completed', response: { error: { message: '内容违规' } } }), '内容违规'],
    ['a 401 without body', 401, '', '鉴权失败，请检查 API Key、套餐权限或模型权限'],
    ['a body echoing the key', 400, '{"error":{"message":"bad key sk-chat-1"}}', 'bad key sk-***'],
  ])('Responses: %s fails with its text', async (_, status, body, text) => {
    reply = () => ({ status, body, type: 'application/json' });
    await expect(chat(configWith('openai'))).rejects.toThrow(text);
  });

  it('Gemini: system texts joined into systemInstruction, assistant as model, streamed parts', async () => {
    const part = (text: string) => ({ candidates: [{ content: { parts: [{ text }] } }] });
    reply = () => ({ status: 200, body: sse(part('晴'), part('天')) });
    const list: ChatMessage[] = [{ role: 'system', content: '简短' }, ...messages.slice(0, 2)];
    const { text } = await chat(configWith('gemini'), list);
    expect(text).toBe('晴天');
    expect(seen[0].url).toBe('/v1beta/models/chat-m:streamGenerateContent?alt=sse');
    expect(seen[0].headers['x-goog-api-key']).toBe('sk-chat-1');
    expect(seen[0].headers.authorization).toBeUndefined();
    const body = JSON.parse(seen[0].body);
    expect(body.systemInstruction).toEqual({ parts: [{ text: '你是导演\n\n简短' }] });
    expect(body.contents).toEqual([
      { role: 'user', parts: [{ text: '看图' }, { inlineData: { mimeType: 'image/png', data: 'QQ==' } }] },
      { role: 'model', parts: [{ text: '好的' }] },
    ]);
  });

  it('an empty answer becomes the no-content text, given to the callback once', async () => {
    reply = () => ({ status: 200, body: sse('[DONE]') });
    expect(await chat(configWith('openai'))).toEqual({ text: EMPTY_REPLY_TEXT, seenTexts: [EMPTY_REPLY_TEXT] });
  });
});
