import { api, fileRawUrl } from '../../shell/api';
import { generatedImage, type GeneratedImage } from './imageAnswer';
import { wait } from './wait';

export const PLATFORM_POLL_MS = 1500;
export const PLATFORM_IMAGE_LIMIT_MS = 360000;
const FAILED_TEXT = '平台图片生成失败';

export interface PlatformImageOps {
  create(record: Record<string, unknown>): Promise<unknown>;
  list(): Promise<unknown>;
  cards(): Promise<unknown>;
}

const deviceOps: PlatformImageOps = {
  create: (record) => api.createGeneration(record),
  list: () => api.listGenerations('image'),
  cards: () => api.listGenerationCards(),
};

interface Card {
  generation_id?: unknown;
  status?: unknown;
  file_id?: unknown;
  url?: unknown;
  error_msg?: unknown;
}

/** A list in either of the device's shapes; a failed read counts as empty. */
async function listOf<T>(read: () => Promise<unknown>): Promise<T[]> {
  try {
    const reply = await read();
    if (Array.isArray(reply)) return reply as T[];
    const items = (reply as { items?: unknown } | null)?.items;
    return Array.isArray(items) ? (items as T[]) : [];
  } catch {
    return [];
  }
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

function cardImage(card: Card): GeneratedImage {
  const fileId = text(card.file_id);
  return generatedImage(fileId ? fileRawUrl(fileId) : text(card.url));
}

/** The device generates: create the record, then watch its cards until none is pending. */
export async function platformImages(
  model: string,
  prompt: string,
  params: Record<string, unknown>,
  signal?: AbortSignal,
  ops: PlatformImageOps = deviceOps,
): Promise<GeneratedImage[]> {
  const created = (await ops.create({ type: 'image', model, prompt, params })) as { id?: unknown } | null;
  const id = created?.id;
  if (id === undefined || id === null || id === '') throw new Error(FAILED_TEXT);
  const same = (value: unknown) => String(value) === String(id);
  const deadline = Date.now() + PLATFORM_IMAGE_LIMIT_MS;
  for (;;) {
    await wait(PLATFORM_POLL_MS, signal);
    const record = (await listOf<{ id?: unknown; status?: unknown; error_msg?: unknown }>(ops.list)).find((entry) => same(entry.id));
    if (record?.status === 'failed') throw new Error(text(record.error_msg) || FAILED_TEXT);
    const cards = (await listOf<Card>(ops.cards)).filter((card) => same(card.generation_id));
    if (cards.length && !cards.some((card) => card.status === 'pending')) {
      const done = cards.filter((card) => card.status === 'success');
      if (!done.length) throw new Error(text(cards[0].error_msg) || FAILED_TEXT);
      return done.map(cardImage);
    }
    if (Date.now() >= deadline) throw new Error('平台图片生成超时');
  }
}
