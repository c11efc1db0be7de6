import { nanoid } from 'nanoid';
import { CANVAS_ZIP_LIMITS, readZipStream, ZipWriter } from '../../shared/zip';
import { archiveExtension, archiveFilePath, collectStorageKeys, rekeyRecord, uniqueEntryNames } from './archivePaths';
import { persistableRecord } from './persistable';
import type { CanvasNode, CanvasRecord } from './types';
import { dataUrlBlob } from '../../shared/dataUrl';

export const IMPORT_FAILED_TEXT = '导入失败，请选择有效的画布压缩包';
const MANIFEST = 'projects.json';
const OCTET_STREAM = 'application/octet-stream';

/** Where packed bytes come from: the image store, the media store and the device's files. */
export interface ArchiveSource {
  read(storageKey: string, signal?: AbortSignal): Promise<Blob | null>;
}

/** Where imported bytes go: a de-duplicated upload that answers the new file id. */
export interface ArchiveTarget {
  upload(blob: Blob, name: string): Promise<string>;
}

interface PackedFile {
  storageKey: string;
  path: string;
  mimeType: string;
  bytes: number;
}

/**
 * The canvas archive: every stored file a canvas names (`file:` media included, so nothing is
 * lost when it moves to another device) and `projects.json` listing them. Keys without bytes are
 * left out; files are read one at a time.
 */
export async function buildCanvasArchive(projects: CanvasRecord[], source: ArchiveSource, exportedAt = new Date().toISOString(), signal?: AbortSignal): Promise<Blob> {
  const writer = new ZipWriter();
  const listed: Array<{ project: CanvasRecord; files: PackedFile[] }> = [];
  for (const original of projects) {
    const project = persistableRecord(original);
    const files: PackedFile[] = [];
    for (const storageKey of collectStorageKeys(project)) {
      const blob = await source.read(storageKey, signal);
      if (!blob) continue;
      const path = archiveFilePath(project.id, storageKey, blob.type);
      await writer.addBlob(path, blob);
      files.push({ storageKey, path, mimeType: blob.type || OCTET_STREAM, bytes: blob.size });
    }
    listed.push({ project, files });
  }
  writer.addText(MANIFEST, JSON.stringify({ app: 'infinite-canvas', version: 3, exportedAt, projects: listed }, null, 2));
  return writer.end();
}

interface Manifest {
  projects: Array<{ project: CanvasRecord; files: PackedFile[] }>;
}

function readManifest(text: string | undefined): Manifest {
  const manifest = JSON.parse(text ?? '') as Partial<Manifest> | null;
  if (!manifest || !Array.isArray(manifest.projects)) throw new Error(IMPORT_FAILED_TEXT);
  for (const entry of manifest.projects) {
    if (!entry || typeof entry.project !== 'object' || !entry.project) throw new Error(IMPORT_FAILED_TEXT);
    if (!Array.isArray(entry.files)) entry.files = [];
  }
  return manifest as Manifest;
}

const uploadName = (file: PackedFile, type: string) => `canvas-${nanoid(8)}.${archiveExtension(type, file.storageKey)}`;

/**
 * The canvases of an archive, ready for `importProject`. Every packed file, whatever its key, is
 * uploaded (de-duplicated) and re-keyed to its new `file:` id; no blob index is written, so no
 * file another canvas uses is ever replaced. A key whose entry is missing stays as it is.
 */
export async function readCanvasArchive(file: Blob, target: ArchiveTarget): Promise<CanvasRecord[]> {
  try {
    const texts = await readZipStream(file, (name) => name === MANIFEST, CANVAS_ZIP_LIMITS);
    if (!texts.ok) throw new Error(IMPORT_FAILED_TEXT);
    const manifest = readManifest(await texts.value.get(MANIFEST)?.text());
    const paths = new Set(manifest.projects.flatMap((entry) => entry.files.map((packed) => packed.path)));
    const blobs = await readZipStream(file, (name) => paths.has(name), CANVAS_ZIP_LIMITS);
    if (!blobs.ok) throw new Error(IMPORT_FAILED_TEXT);
    const records: CanvasRecord[] = [];
    for (const { project, files } of manifest.projects) {
      const newKeys = new Map<string, string>();
      for (const packed of files) {
        const blob = blobs.value.get(packed.path);
        if (!blob || newKeys.has(packed.storageKey)) continue;
        const type = blob.type || packed.mimeType || OCTET_STREAM;
        newKeys.set(packed.storageKey, `file:${await target.upload(new Blob([blob], { type }), uploadName(packed, type))}`);
      }
      records.push(rekeyRecord(project, newKeys));
    }
    return records;
  } catch (error) {
    throw new Error(IMPORT_FAILED_TEXT, { cause: error });
  }
}

/** What one node becomes in an element archive: its stored file, its text, its data URL, or its record. */
async function elementOf(node: CanvasNode, source: ArchiveSource, signal?: AbortSignal): Promise<{ blob: Blob; extension: string }> {
  const { storageKey, content, prompt } = node.metadata;
  if (storageKey) {
    const blob = await source.read(storageKey, signal);
    if (blob) return { blob, extension: archiveExtension(blob.type, storageKey) };
  }
  const text = typeof content === 'string' && content ? content : typeof prompt === 'string' ? prompt : '';
  if (node.type === 'text') return { blob: new Blob([text], { type: 'text/plain' }), extension: 'txt' };
  if (typeof content === 'string' && content.startsWith('data:')) {
    const blob = dataUrlBlob(content);
    return { blob, extension: archiveExtension(blob.type, '') };
  }
  return { blob: new Blob([JSON.stringify(persistableRecord(node), null, 2)], { type: 'application/json' }), extension: 'json' };
}

/** The element archive of selected nodes: one entry per node, named after its title, made unique. */
export async function buildElementArchive(nodes: CanvasNode[], source: ArchiveSource, signal?: AbortSignal): Promise<Blob> {
  const elements: Array<{ blob: Blob; extension: string }> = [];
  for (const node of nodes) elements.push(await elementOf(node, source, signal));
  const names = uniqueEntryNames(nodes.map((node, i) => ({ title: node.title || node.type, extension: elements[i].extension })));
  const writer = new ZipWriter();
  for (const [i, element] of elements.entries()) await writer.addBlob(names[i], element.blob);
  return writer.end();
}
