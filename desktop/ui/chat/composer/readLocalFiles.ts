// Turns admitted local files into the turn's attachments: images uploaded and shrunk, videos and
// audio uploaded, documents read for their text.
import { api } from '../../shell/api';
import type { AttachmentRef } from '../engine';
import { newId } from '../engine/identity';
import { extractText, fileContext, type FileContext } from '../../shared/documentText/extractText';
import { holdLocalDocument } from './localDocuments';
import { fileKind } from './rules/limits';
import { drawForJpeg, JPEG_QUALITY, shrinkPlan } from './rules/shrink';

export interface ReadFile {
  attachment: AttachmentRef;
  image?: string;
  context?: FileContext;
}

const mimeOf = (file: File) => file.type || 'application/octet-stream';

const readDataUrl = (file: Blob) =>
  new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(new Error('读取图片失败'));
    reader.readAsDataURL(file);
  });

async function shrunkDataUrl(file: File): Promise<string> {
  const own = await readDataUrl(file);
  const image = new Image();
  image.src = own;
  await image.decode();
  const plan = shrinkPlan(image.naturalWidth, image.naturalHeight, file.size);
  if (plan.keepOwn) return own;
  const canvas = document.createElement('canvas');
  canvas.width = plan.width;
  canvas.height = plan.height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('图片预览失败');
  drawForJpeg(context, image, plan.width, plan.height);
  return canvas.toDataURL('image/jpeg', JPEG_QUALITY);
}

async function uploadedId(file: File): Promise<string | undefined> {
  try {
    const reply = (await api.uploadFile(file)) as { id?: unknown };
    return typeof reply?.id === 'string' || typeof reply?.id === 'number' ? String(reply.id) : undefined;
  } catch {
    return undefined;
  }
}

async function readDocument(file: File, base: AttachmentRef): Promise<ReadFile> {
  const text = await extractText(file.name, mimeOf(file), new Uint8Array(await file.arrayBuffer()));
  if (!text) return { attachment: holdLocalDocument(base, file) };
  const context = fileContext(base.id!, { name: file.name, mime: mimeOf(file), size: file.size }, text);
  return { attachment: holdLocalDocument({ ...base, context_id: base.id, preview_text: context.text }, file), context };
}

export async function readLocalFile(file: File, onNotice: (title: string) => void): Promise<ReadFile> {
  const base: AttachmentRef = { id: newId(), source: 'local', kind: 'file', name: file.name, mime: mimeOf(file), size: file.size };
  const kind = fileKind({ name: file.name, mime: file.type });
  if (kind === 'image') {
    const id = await uploadedId(file);
    const attachment: AttachmentRef = { ...base, kind: 'image', ...(id ? { id, file_id: id } : {}) };
    try {
      const dataUrl = await shrunkDataUrl(file);
      return { attachment: { ...attachment, data_url: dataUrl }, image: dataUrl };
    } catch (error) {
      onNotice(error instanceof Error && error.message === '读取图片失败' ? '读取图片失败' : '图片预览失败');
      return { attachment };
    }
  }
  const isMedia = kind === 'video' || file.type.startsWith('audio/');
  if (isMedia) {
    const id = await uploadedId(file);
    if (id) return { attachment: { ...base, id, file_id: id } };
  }
  return readDocument(file, base);
}
