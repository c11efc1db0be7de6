import { authHeader } from '../../shell/api';
import { parseEventBlock, takeBlocks } from '../../shell/api/appStream';
import { deviceUrl } from '../../shell/api/deviceUrl';
import { systemPrompt } from './modelReply';

// The model fallback through the device's chat endpoint, read as an event stream.

function deltaOf(data: unknown): string {
  const choice = (data as { choices?: { delta?: { content?: unknown } }[] } | null)?.choices?.[0];
  return typeof choice?.delta?.content === 'string' ? choice.delta.content : '';
}

/** The model's whole reply to one spoken text; aborted through the signal. */
export async function requestIntent(text: string, agentNames: readonly string[], model: string, signal: AbortSignal): Promise<string> {
  const response = await fetch(deviceUrl('/api/chat/completions'), {
    method: 'POST',
    headers: { ...authHeader(), 'Content-Type': 'application/json', Accept: 'text/event-stream' },
    body: JSON.stringify({
      model,
      stream: true,
      messages: [
        { role: 'system', content: systemPrompt(agentNames) },
        { role: 'user', content: text },
      ],
    }),
    signal,
  });
  if (!response.ok || !response.body) {
    const body = await response.text().catch(() => '');
    throw new Error(`对话请求失败 (${response.status}): ${body}`);
  }
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  let reply = '';
  for (;;) {
    const { value, done } = await reader.read();
    buffer += decoder.decode(value, { stream: !done });
    const { blocks, rest } = takeBlocks(done ? `${buffer}\n\n` : buffer);
    buffer = rest;
    for (const block of blocks) {
      const event = parseEventBlock(block);
      if (!event) continue;
      if (event.data === '[DONE]') {
        void reader.cancel().catch(() => undefined);
        return reply;
      }
      reply += deltaOf(event.data);
    }
    if (done) return reply;
  }
}
