// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { readGeminiChat, readPlatformChat, readResponses } from './readers';

/** The text as a stream cut into two chunks at `offset` (bytes, so inside characters too). */
function cutAt(text: string, offset: number): ReadableStream<Uint8Array> {
  const bytes = new TextEncoder().encode(text);
  const chunks = [bytes.slice(0, offset), bytes.slice(offset)].filter((chunk) => chunk.length);
  return new ReadableStream({
    start(controller) {
      chunks.forEach((chunk) => controller.enqueue(chunk));
      controller.close();
    },
  });
}

const offsets = (text: string) => Array.from({ length: new TextEncoder().encode(text).length + 1 }, (_, i) => i);

const PLATFORM =
  'data: {"choices":[{"delta":{"content":"你"}}]}\r\n' +
  'data: {"choices":[{"delta":{"con\r\n' +
  ': keep-alive\r\n' +
  'data: {"choices":[{"delta":{"content":"好"}}]}\r\n\r\n' +
  'data: [DONE]\r\n';

const RESPONSES =
  'event: response.output_text.delta\r\ndata: {"type":"response.output_text.delta",\r\ndata: "delta":"甲"}\r\n\r\n' +
  'data: {"type":"response.output_text.delta","delta":"乙"}\n\n' +
  'data: {"type":"response.completed","response":{"output_text":"甲乙"}}\r\r' +
  'data: [DONE]\n\n';

const GEMINI =
  'data: {"candidates":[{"content":{"parts":[{"text":"一"}]}}]}\r\n\r\n' +
  'data: {"candidates":[{"content":\r\ndata: {"parts":[{"text":"二"},{"text":"三"}]}}]}\n\n';

describe('stream readers split at every byte offset', () => {
  it.each(offsets(PLATFORM))('platform chat at %d', async (offset) => {
    const seen: string[] = [];
    expect(await readPlatformChat(cutAt(PLATFORM, offset), (text) => seen.push(text))).toBe('你好');
    expect(seen).toEqual(['你', '你好']);
  });

  it.each(offsets(RESPONSES))('responses at %d', async (offset) => {
    const result = await readResponses(cutAt(RESPONSES, offset), () => {});
    expect(result).toEqual({ text: '甲乙', response: { output_text: '甲乙' } });
  });

  it.each(offsets(GEMINI))('gemini at %d', async (offset) => {
    expect(await readGeminiChat(cutAt(GEMINI, offset), () => {})).toBe('一二三');
  });
});

describe('stream failures', () => {
  it.each([
    ['data: {"error":"配额用尽"}\n', '配额用尽'],
    ['data: {"error":{"message":"坏了"}}\n', '坏了'],
    ['data: {"error":{}}\n', '对话失败'],
  ])('platform %j fails with %s', async (text, failure) => {
    await expect(readPlatformChat(cutAt(text, 0), () => {})).rejects.toThrow(failure);
  });

  it.each([
    ['data: {"msg":"m"}\n\n', 'm'],
    ['data: {"error":{"message":"e"}}\n\n', 'e'],
    ['data: {"type":"response.failed","response":{"error":{"message":"r"}}}\n\n', 'r'],
  ])('responses %j fails with %s', async (text, failure) => {
    await expect(readResponses(cutAt(text, 0), () => {})).rejects.toThrow(failure);
  });

  it('takes the done text only when nothing streamed', async () => {
    const text = 'data: {"type":"response.output_text.done","text":"整段"}\n\n';
    expect((await readResponses(cutAt(text, 0), () => {})).text).toBe('整段');
  });
});
