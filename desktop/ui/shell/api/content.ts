/** Message content: a text, or parts of which those with type "text" carry text. */
export type MessageContent = string | Array<{ type: string; text?: string; [key: string]: unknown }> | null | undefined;

export function contentToText(content: MessageContent): string {
  if (typeof content === 'string') return content;
  if (!Array.isArray(content)) return '';
  return content
    .filter((part) => part?.type === 'text')
    .map((part) => part.text ?? '')
    .join('');
}

export function textContent(text: string): Array<{ type: 'text'; text: string }> {
  return [{ type: 'text', text }];
}
