import { fetchDevice } from '../../../shell/api';
import { deviceUrl } from '../../../shell/api/deviceUrl';
import { channelScript, isPlatformChannel, resolveChannel, resolveRequestConfig, type RequestConfig } from '../../ai/models';
import type { AiConfig } from '../../ai/types';
import { referenceDataUrl } from '../deviceRefs';
import { providerErrorText, REQUEST_FAILED_TEXT } from '../errors';
import { sendProviderRequest } from '../providerFetch';
import { runModelScript } from '../scripts/runModelScript';
import { scriptText } from '../scripts/results';
import { geminiChatRequest, responsesRequest, withSystemMessage, type ChatMessage } from './messages';
import { readGeminiChat, readPlatformChat, readResponses, type OnText, type ResponsesResult } from './readers';

export const EMPTY_REPLY_TEXT = '没有返回内容';

async function platformChatText(config: RequestConfig, messages: ChatMessage[], onText: OnText, signal?: AbortSignal): Promise<string> {
  const reply = await fetchDevice(deviceUrl('/api/chat/completions'), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'text/event-stream' },
    body: JSON.stringify({ model: config.model, messages, stream: true }),
    signal,
  });
  if (!reply.ok || !reply.body) {
    const failure = (await reply.json().catch(() => ({}))) as { error?: unknown };
    throw new Error(typeof failure.error === 'string' && failure.error ? failure.error : `对话失败: ${reply.status}`);
  }
  return readPlatformChat(reply.body, onText);
}

const record = (value: unknown) => (value && typeof value === 'object' ? (value as Record<string, unknown>) : undefined);

/** The text of a finished Responses stream, or the failure its kept response carries. */
function responsesText({ text, response }: ResponsesResult): string {
  if (typeof response?.code === 'number' && response.code !== 0) {
    throw new Error((typeof response.msg === 'string' && response.msg) || REQUEST_FAILED_TEXT);
  }
  const error = record(response?.error)?.message;
  if (typeof error === 'string' && error) throw new Error(error);
  if (text) return text;
  if (typeof response?.output_text === 'string' && response.output_text) return response.output_text;
  const output = Array.isArray(response?.output) ? response.output : [];
  return output
    .filter((item) => record(item)?.type === 'message')
    .flatMap((item) => (Array.isArray(record(item)?.content) ? (record(item)?.content as unknown[]) : []))
    .map((part) => record(part)?.text)
    .filter((piece): piece is string => typeof piece === 'string')
    .join('');
}

/** Device addresses inside image parts go to providers as data URLs, never as addresses. */
function inlineImages(messages: ChatMessage[], signal?: AbortSignal): Promise<ChatMessage[]> {
  return Promise.all(
    messages.map(async (message) => {
      if (typeof message.content === 'string') return message;
      const content = await Promise.all(
        message.content.map(async (part) =>
          part.type === 'text' ? part : { ...part, image_url: { url: await referenceDataUrl(part.image_url.url, signal) } },
        ),
      );
      return { ...message, content };
    }),
  );
}

async function providerChatText(config: RequestConfig, messages: ChatMessage[], onText: OnText, signal?: AbortSignal): Promise<string> {
  try {
    if (config.apiFormat === 'gemini') {
      const reply = await sendProviderRequest(geminiChatRequest(config, await inlineImages(messages, signal)), signal);
      return reply.body ? await readGeminiChat(reply.body, onText) : '';
    }
    const request = responsesRequest(config, withSystemMessage(await inlineImages(messages, signal), config.systemPrompt));
    const reply = await sendProviderRequest(request, signal);
    return reply.body ? responsesText(await readResponses(reply.body, onText)) : '';
  } catch (error) {
    throw new Error(providerErrorText(error, REQUEST_FAILED_TEXT), { cause: error });
  }
}

function chooseChatPath(all: AiConfig, modelId: string, messages: ChatMessage[], onText: OnText, signal?: AbortSignal): Promise<string> {
  const config = resolveRequestConfig(all, modelId);
  if (isPlatformChannel(config)) return platformChatText(config, withSystemMessage(messages, config.systemPrompt), onText, signal);
  const script = channelScript(all, modelId);
  if (!script) return providerChatText(config, messages, onText, signal);
  const channel = resolveChannel(all, modelId);
  const run = {
    capability: 'text' as const,
    script,
    model: config.model,
    channelName: channel.name,
    baseUrl: config.baseUrl,
    apiKey: config.apiKey,
    systemPrompt: config.systemPrompt,
    reasoningEffort: config.reasoningEffort,
    messages: withSystemMessage(messages, config.systemPrompt),
  };
  return runModelScript(run, { signal, onDelta: onText }).then(scriptText);
}

/**
 * Chat text from the model serving `modelId` (the default text model when empty), streamed to
 * `onText` as the whole text so far. An empty answer becomes "没有返回内容".
 */
export async function generateChatText(all: AiConfig, modelId: string, messages: ChatMessage[], onText: OnText, signal?: AbortSignal): Promise<string> {
  const text = (await chooseChatPath(all, modelId || all.textModel, messages, onText, signal)).trim();
  if (text) return text;
  onText(EMPTY_REPLY_TEXT);
  return EMPTY_REPLY_TEXT;
}
