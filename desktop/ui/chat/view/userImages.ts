// The images a user message shows: its own list and its image attachments, each once.
import type { ChatMessage } from '../engine';

export function userImages(message: ChatMessage): string[] {
  const images = message.images ?? [];
  const seen = new Set<string>();
  const out: string[] = [];
  const add = (source: string | undefined) => {
    if (source && !seen.has(source)) {
      seen.add(source);
      out.push(source);
    }
  };
  images.forEach(add);
  let uploaded = 0;
  for (const attachment of message.attachments ?? []) {
    if (!(attachment.mime ?? '').startsWith('image/') && attachment.kind !== 'image') continue;
    if (attachment.data_url) add(attachment.data_url);
    else if (attachment.source === 'local' && !attachment.data_url && images[uploaded]) add(images[uploaded]);
    else if (attachment.file_id) add(`file:${attachment.file_id}`);
    else add(attachment.request_url);
    if (attachment.source === 'local') uploaded += 1;
  }
  return out;
}
