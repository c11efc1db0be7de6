import { channelUrl, geminiMethodUrl } from '../channelUrl';
import type { ProviderRequest } from '../imageRequests';
import { geminiPart } from '../imageRequests';
import type { RequestConfig } from '../../ai/models';

export type ChatContentPart = { type: 'text'; text: string } | { type: 'image_url'; image_url: { url: string } };

export interface ChatMessage {
  role: 'system' | 'user' | 'assistant' | 'tool';
  content: string | ChatContentPart[];
  /** The tool call a "tool" message answers. */
  callId?: string;
}

/** The trimmed system prompt as a first "system" message, when there is one. */
export function withSystemMessage(messages: ChatMessage[], systemPrompt: unknown): ChatMessage[] {
  const system = typeof systemPrompt === 'string' ? systemPrompt.trim() : '';
  return system ? [{ role: 'system', content: system }, ...messages] : messages;
}

const contentText = (content: ChatMessage['content']): string =>
  typeof content === 'string' ? content : content.map((part) => (part.type === 'text' ? part.text : '')).join('');

function responsesItem(message: ChatMessage) {
  if (message.role === 'tool') return { type: 'function_call_output', call_id: message.callId ?? '', output: contentText(message.content) };
  if (typeof message.content === 'string') return { role: message.role, content: message.content };
  const content = message.content.map((part) =>
    part.type === 'text' ? { type: 'input_text', text: part.text } : { type: 'input_image', image_url: part.image_url.url },
  );
  return { role: message.role, content };
}

/** A streamed Responses call on an OpenAI- or Ark-format channel. */
export function responsesRequest(config: RequestConfig, messages: ChatMessage[]): ProviderRequest {
  const effort = (config.reasoningEffort ?? 'auto').trim() || 'auto';
  return {
    url: channelUrl(config.baseUrl, '/responses'),
    init: {
      method: 'POST',
      headers: { Authorization: `Bearer ${config.apiKey}`, 'Content-Type': 'application/json', Accept: 'text/event-stream' },
      body: JSON.stringify({
        model: config.model,
        input: messages.map(responsesItem),
        ...(effort === 'auto' ? {} : { reasoning: { effort } }),
        stream: true,
      }),
    },
  };
}

function geminiParts(content: ChatMessage['content']) {
  if (typeof content === 'string') return [{ text: content }];
  return content.map((part) => (part.type === 'text' ? { text: part.text } : geminiPart(part.image_url.url)));
}

/** A streamed Gemini call: system texts go to `systemInstruction`, "assistant" turns are "model". */
export function geminiChatRequest(config: RequestConfig, messages: ChatMessage[]): ProviderRequest {
  const system = [config.systemPrompt?.trim() ?? '', ...messages.filter((m) => m.role === 'system').map((m) => contentText(m.content))]
    .filter(Boolean)
    .join('\n\n');
  const contents = messages
    .filter((message) => message.role !== 'system')
    .map((message) => ({ role: message.role === 'assistant' ? 'model' : 'user', parts: geminiParts(message.content) }));
  return {
    url: `${geminiMethodUrl(config.baseUrl, config.model, 'streamGenerateContent')}?alt=sse`,
    init: {
      method: 'POST',
      headers: { 'x-goog-api-key': config.apiKey, 'Content-Type': 'application/json', Accept: 'text/event-stream' },
      body: JSON.stringify({ contents, ...(system ? { systemInstruction: { parts: [{ text: system }] } } : {}) }),
    },
  };
}
