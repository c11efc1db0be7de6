// Conversion between `ChatMessage` and the device's message record.
import { sentAttachment } from './attachments';
import { EPOCH_ISO, normaliseTime } from './time';
import { isRecord, type ChatMessage, type Interrupt, type InterruptState, type ResumeMeta, type ToolStep } from './types';

export type DeviceRecord = Record<string, unknown>;

type MetaKey = keyof ChatMessage;
// In-memory field -> meta key, in the order the record is written.
const META_FIELDS: [MetaKey, string][] = [
  ['images', 'images'],
  ['generatedImages', 'generated_images'],
  ['generatedVideos', 'generated_videos'],
  ['attachments', 'attachments'],
  ['name', 'name'],
  ['supplementOf', 'supplement_of'],
  ['agentId', 'agent_id'],
  ['kind', 'kind'],
  ['avatar', 'avatar'],
  ['round', 'round'],
  ['reasoning', 'reasoning'],
  ['usage', 'usage'],
  ['durationMs', 'duration_ms'],
  ['interrupt', 'interrupt'],
  ['interruptState', 'interrupt_state'],
  ['interruptResume', 'interrupt_resume'],
  ['productImageUploadResume', 'product_image_upload_resume'],
];

const INTERRUPT_STATES: InterruptState[] = ['active', 'staged', 'expired'];

function isEmpty(value: unknown): boolean {
  if (value === undefined || value === null || value === '') return true;
  if (Array.isArray(value)) return value.length === 0;
  if (isRecord(value)) return Object.keys(value).length === 0;
  return false;
}

/** The `meta` object of a message, or undefined when it would be empty. */
export function metaOf(message: ChatMessage): Record<string, unknown> | undefined {
  const meta: Record<string, unknown> = {};
  for (const [field, key] of META_FIELDS) {
    let value = message[field] as unknown;
    if (field === 'attachments' && Array.isArray(value)) value = value.map(sentAttachment);
    if (!isEmpty(value)) meta[key] = value;
  }
  return Object.keys(meta).length ? meta : undefined;
}

export function toRecord(message: ChatMessage, topicId: string, threadId: string): DeviceRecord {
  const record: DeviceRecord = {
    id: message.id,
    topic_id: topicId,
    thread_id: threadId,
    role: message.role,
    content: [{ type: 'text', text: message.content }],
  };
  if (message.model) record.model = message.model;
  if (message.tools?.length) record.tools = message.tools;
  const meta = metaOf(message);
  if (meta) record.meta = meta;
  record.created_at = message.createdAt;
  return record;
}

/** The fields a 409 recovery writes over an existing record. */
export const updateFields = (message: ChatMessage): DeviceRecord => ({
  content: [{ type: 'text', text: message.content }],
  model: message.model ?? '',
  tools: message.tools ?? [],
  meta: metaOf(message) ?? null,
});

export function contentText(content: unknown): string {
  if (typeof content === 'string') return content;
  if (!Array.isArray(content)) return '';
  let out = '';
  for (const part of content) if (isRecord(part) && part.type === 'text' && typeof part.text === 'string') out += part.text;
  return out;
}

const text = (value: unknown) => (typeof value === 'string' && value ? value : undefined);
const list = <T>(value: unknown) => (Array.isArray(value) && value.length ? (value as T[]) : undefined);
const object = <T>(value: unknown) => (isRecord(value) && Object.keys(value).length ? (value as T) : undefined);

function readInterrupt(value: unknown): Interrupt | undefined {
  if (!isRecord(value) || typeof value.id !== 'string' || !value.id) return undefined;
  return value as unknown as Interrupt;
}

/**
 * A device record as a message; undefined for other roles. `fallbackTime` is the time of the
 * record before it, taken when `created_at` does not read, so the message keeps its place.
 */
export function fromRecord(record: unknown, fallbackTime = EPOCH_ISO): ChatMessage | undefined {
  if (!isRecord(record) || typeof record.id !== 'string' || !record.id) return undefined;
  if (record.role !== 'user' && record.role !== 'assistant') return undefined;
  const meta = isRecord(record.meta) ? record.meta : {};
  const message: ChatMessage = {
    id: record.id,
    role: record.role,
    content: contentText(record.content),
    createdAt: normaliseTime(record.created_at) ?? fallbackTime,
    persistStatus: 'saved',
  };
  const fields = message as unknown as Record<string, unknown>;
  // most records carry few of these: only the present ones become fields
  const put = (key: keyof ChatMessage, value: unknown) => {
    if (value !== undefined) fields[key] = value;
  };
  put('model', text(record.model));
  put('tools', list<ToolStep>(record.tools));
  put('images', list<string>(meta.images));
  put('generatedImages', list<string>(meta.generated_images));
  put('generatedVideos', list<string>(meta.generated_videos));
  put('attachments', list(meta.attachments));
  put('name', text(meta.name));
  put('supplementOf', text(meta.supplement_of));
  put('agentId', text(meta.agent_id));
  put('kind', text(meta.kind));
  put('avatar', text(meta.avatar));
  put('round', text(meta.round));
  put('reasoning', text(meta.reasoning));
  put('usage', object(meta.usage));
  put('durationMs', typeof meta.duration_ms === 'number' ? meta.duration_ms : undefined);
  const interrupt = readInterrupt(meta.interrupt);
  put('interrupt', interrupt);
  if (interrupt) {
    const state = meta.interrupt_state as InterruptState;
    fields.interruptState = INTERRUPT_STATES.includes(state) ? state : 'expired';
  }
  put('interruptResume', object<ResumeMeta>(meta.interrupt_resume));
  put('productImageUploadResume', object<ResumeMeta>(meta.product_image_upload_resume));
  if (meta.source === 'channel') put('channelPlatform', text(meta.channel_platform));
  return message;
}

/** A device list as messages, in the device's order, each unreadable time taking its predecessor's. */
export function fromRecords(records: unknown): ChatMessage[] {
  if (!Array.isArray(records)) return [];
  const out: ChatMessage[] = [];
  let previous = EPOCH_ISO;
  for (const record of records) {
    const message = fromRecord(record, previous);
    if (!message) continue;
    previous = message.createdAt;
    out.push(message);
  }
  return out;
}
