// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { createBlobStore } from './blobStore';
import { dedupUpload } from './dedupUpload';
import { createKvStore } from './kvStore';
import type { LocalFallback } from './localFallback';
import { blobFileName, dedupKey, mediaExtension, pictureExtension, storeName } from './storeNames';
import { MemoryBackend } from './testing/memoryBackend';

const picture = (text: string) => new Blob([text], { type: 'image/png' });

describe('store names', () => {
  it.each([
    [undefined, undefined, 'app_state'],
    ['infinite-canvas', 'image_files', 'image_files'],
    ['plugins', 'registry', 'plugins__registry'],
  ])('%s / %s → %s', (db, store, expected) => expect(storeName(db, store)).toBe(expected));

  it.each([
    ['a/b c.png', 'a_b_c.png'],
    ['image:x//y  z', 'image_x_y_z'],
    ['', 'blob'],
    ['你好', '_'],
    ['k'.repeat(200), 'k'.repeat(120)],
  ])('file name of %j is %j', (key, name) => expect(blobFileName(key)).toBe(name));

  it.each([
    ['image/jpeg', 'jpg'],
    ['image/webp', 'webp'],
    ['image/gif', 'gif'],
    ['image/svg+xml', 'png'],
  ])('picture %s → %s', (mime, ext) => expect(pictureExtension(mime)).toBe(ext));

  it.each([
    ['video/webm', 'webm'],
    ['audio/wav', 'wav'],
    ['audio/ogg', 'ogg'],
    ['audio/mpeg', 'mp3'],
    ['audio/mp3', 'mp3'],
    ['audio/aac', 'm4a'],
    ['video/quicktime', 'mp4'],
  ])('media %s → %s', (mime, ext) => expect(mediaExtension(mime)).toBe(ext));
});

describe('key-value store', () => {
  it('keeps records as JSON text under "<store>::<key>" and lists only its own keys', async () => {
    const backend = new MemoryBackend();
    const store = createKvStore(backend, 'app_state');
    await store.set('a', { n: 1 });
    backend.setRecord('other::b', 2);
    backend.setRecord('app_state::__index__', {});
    expect(backend.kv.get('app_state::a')?.value).toBe('{"n":1}');
    expect(await store.get('a')).toEqual({ n: 1 });
    expect(await store.get('missing')).toBeNull();
    expect(await store.keys()).toEqual(['a']);
    expect(await store.iterate((value, key) => (key === 'a' ? value : undefined))).toEqual({ n: 1 });
  });

  it('falls back to the browser copy when the device fails, and throws when neither has it', async () => {
    const backend = new MemoryBackend();
    const local = new Map<string, string>();
    const fallback: LocalFallback = {
      read: (key) => local.get(key) ?? null,
      write: (key, value) => void local.set(key, value),
      remove: (key) => void local.delete(key),
    };
    backend.kvSet = async () => {
      throw new Error('offline');
    };
    backend.failingReads.add('app_state::t');
    backend.failingReads.add('app_state::none');
    const store = createKvStore(backend, 'app_state', fallback);
    await store.set('t', [1]);
    expect(local.get('app_state::t')).toBe('[1]');
    expect(await store.get('t')).toEqual([1]);
    await expect(store.get('none')).rejects.toThrow();
    await expect(createKvStore(backend, 'other').set('t', 1)).rejects.toThrow('offline');
  });
});

describe('blob store', () => {
  it('uploads under a cleaned name, and replacing an entry deletes the old file', async () => {
    const backend = new MemoryBackend();
    const store = createBlobStore(backend, 'image_files');
    const first = await store.set('image:a/b c', picture('1'));
    expect(backend.files.get(first)?.name).toBe('image_a_b_c');
    const second = await store.set('image:a/b c', picture('2'));
    expect(backend.deleted).toEqual([first]);
    expect(await store.fileIdFor('image:a/b c')).toBe(second);
    expect(await (await store.get('image:a/b c'))?.text()).toBe('2');
  });

  it.each([true, false])('two concurrent sets both land (versioned device: %s)', async (versioned) => {
    const backend = new MemoryBackend();
    backend.versioned = versioned;
    const store = createBlobStore(backend, 'media_files');
    await Promise.all([store.set('x', picture('x')), store.set('y', picture('y'))]);
    expect((await store.keys()).sort()).toEqual(['x', 'y']);
  });

  it('re-reads on a conflict and keeps the other page\'s entry', async () => {
    const backend = new MemoryBackend();
    backend.setRecord('image_files::__index__', {});
    const store = createBlobStore(backend, 'image_files');
    let raced = false;
    backend.beforeCas = (key) => {
      if (raced) return;
      raced = true;
      backend.setRecord(key, { other: 'f99' });
      backend.kv.get(key)!.version = 7;
    };
    const id = await store.set('mine', picture('m'));
    expect(JSON.parse(backend.kv.get('image_files::__index__')!.value)).toEqual({ other: 'f99', mine: id });
  });

  it('gives up after five conflicts and deletes the file it uploaded', async () => {
    const backend = new MemoryBackend();
    const store = createBlobStore(backend, 'image_files');
    backend.setRecord('image_files::__index__', {});
    backend.beforeCas = (key) => void (backend.kv.get(key)!.version += 1);
    await expect(store.set('k', picture('k'))).rejects.toMatchObject({ status: 409 });
    expect(backend.files.size).toBe(0);
  });

  it('a failed index read aborts set and remove without writing the index', async () => {
    const backend = new MemoryBackend();
    backend.setRecord('image_files::__index__', { keep: 'f0' });
    backend.failingReads.add('image_files::__index__');
    const store = createBlobStore(backend, 'image_files');
    await expect(store.set('new', picture('n'))).rejects.toThrow('read failed');
    await expect(store.remove('keep')).rejects.toThrow('read failed');
    expect(JSON.parse(backend.kv.get('image_files::__index__')!.value)).toEqual({ keep: 'f0' });
    expect(backend.files.size).toBe(0);
  });

  it('reads a missing entry or an unreadable file as nothing', async () => {
    const backend = new MemoryBackend();
    backend.setRecord('image_files::__index__', { gone: 'f404' });
    const store = createBlobStore(backend, 'image_files');
    expect(await store.get('gone')).toBeNull();
    expect(await store.get('never')).toBeNull();
  });
});

describe('de-duplicating upload', () => {
  it('uploads the same bytes once and records the hash', async () => {
    const backend = new MemoryBackend();
    const first = await dedupUpload(backend, picture('same'), 'canvas-a.png');
    const second = await dedupUpload(backend, picture('same'), 'canvas-b.png');
    expect(second).toBe(first);
    expect(backend.uploads).toBe(1);
    expect([...backend.kv.keys()].some((key) => key.startsWith('content_dedup::'))).toBe(true);
  });

  it('uploads again when the recorded file was deleted', async () => {
    const backend = new MemoryBackend();
    const first = await dedupUpload(backend, picture('same'), 'a.png');
    await backend.deleteFile(first);
    const second = await dedupUpload(backend, picture('same'), 'a.png');
    expect(second).not.toBe(first);
    const record = [...backend.kv].find(([key]) => key.startsWith('content_dedup::'))!;
    expect(record[1].value).toBe(second);
  });

  it('keys records by the lower-case hex digest', () => {
    expect(dedupKey('ABCDEF')).toBe('content_dedup::abcdef');
  });
});
