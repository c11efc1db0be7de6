import type { CanvasNode } from '../../documents/types';
import { labelPrefix, resourceKind, type ResourceKind } from './inputs';

const TOKEN = /@\[node:([^\]]+)\]/g;
export const mentionToken = (nodeId: string): string => `@[node:${nodeId}]`;

export interface AssembledPrompt {
  prompt: string;
  images: CanvasNode[];
  videos: CanvasNode[];
  audio: CanvasNode[];
}

export const inputText = (node: CanvasNode): string => {
  const { content, prompt } = node.metadata;
  if (node.type === 'text' && typeof content === 'string' && content !== '') return content;
  return typeof prompt === 'string' ? prompt : '';
};

export function mentionMode(node: CanvasNode, prompt: string): boolean {
  const composer = node.metadata.composerContent;
  if (node.type === 'config' && typeof composer === 'string' && composer.trim() !== '') return true;
  return node.metadata.generation !== undefined && new RegExp(TOKEN.source).test(prompt);
}

const ofKind = (inputs: readonly CanvasNode[], kind: ResourceKind) => inputs.filter((n) => resourceKind(n) === kind);

/** The prompt and references sent for a node, from its inputs. */
export function assemblePrompt(node: CanvasNode, userPrompt: string, inputs: readonly CanvasNode[]): AssembledPrompt {
  const all = { images: ofKind(inputs, 'image'), videos: ofKind(inputs, 'video'), audio: ofKind(inputs, 'audio') };
  if (!mentionMode(node, userPrompt)) {
    const texts = ofKind(inputs, 'text').map(inputText);
    const prompt = texts.length > 0 ? `${userPrompt}\n\n${texts.join('\n\n')}` : userPrompt;
    return { prompt, ...all };
  }
  if (!new RegExp(TOKEN.source).test(userPrompt)) return { prompt: userPrompt, ...all };
  const byId = new Map(inputs.map((n) => [n.id, n]));
  const counts: Record<string, number> = {};
  const labels = new Map<string, string>();
  const mentioned = { image: [] as CanvasNode[], video: [] as CanvasNode[], audio: [] as CanvasNode[] };
  const blocks: string[] = [];
  const replaced = userPrompt.replace(TOKEN, (_, id: string) => {
    const input = byId.get(id);
    const kind = input && resourceKind(input);
    if (!input || !kind) return '';
    let label = labels.get(id);
    if (!label) {
      counts[kind] = (counts[kind] ?? 0) + 1;
      label = `${labelPrefix(kind)}${counts[kind]}`;
      labels.set(id, label);
      if (kind === 'text') blocks.push(`【${label}】\n${inputText(input)}`);
      else mentioned[kind].push(input);
    }
    return kind === 'text' ? `【${label}】` : label;
  });
  const prompt = blocks.length > 0 ? `${replaced.trim()}\n\n${blocks.join('\n\n')}` : replaced;
  return {
    prompt,
    images: mentioned.image.length > 0 ? mentioned.image : all.images,
    videos: mentioned.video.length > 0 ? mentioned.video : all.videos,
    audio: mentioned.audio.length > 0 ? mentioned.audio : all.audio,
  };
}

/** A text node rewriting its own text: the text and the request, each under its heading. */
export const textEditPrompt = (original: string, request: string): string =>
  `请根据要求修改以下文本。\n\n原文：\n${original}\n\n修改要求：\n${request}`;
