import { afterEach, describe, expect, it } from 'vitest';
import {
  emit, emitTo, getCurrentWebview, getCurrentWindow, getIdentifier, getName, getVersion, invoke, isDesktopHost, listen,
} from '../src/index';
import { save, open } from '../src/dialog';
import { writeFile } from '../src/fs';
import { readImage, readText, writeImage } from '../src/clipboard';
import { openPath, openUrl, revealItemInDir } from '../src/opener';
import { isPermissionGranted, requestPermission, sendNotification } from '../src/notification';
import { desktopWindow, type Call, type HostAnswer } from './fakeHost';

const g = globalThis as unknown as { window?: unknown };
afterEach(() => {
  delete g.window;
});

// A host with a listener registry: emit(event, payload) runs the page callbacks like the
// host's event delivery script does.
function desktop(answers: Record<string, (c: Call) => HostAnswer> = {}) {
  const listeners: { id: number; event: string; handler: number }[] = [];
  let next = 1;
  const env = desktopWindow('main', (c) => {
    const args = c.json as Record<string, unknown>;
    if (c.cmd === 'plugin:event|listen') {
      listeners.push({ id: next, event: args.event as string, handler: args.handler as number });
      return { ok: next++ };
    }
    if (c.cmd === 'plugin:event|unlisten') {
      const i = listeners.findIndex((l) => l.id === args.eventId);
      if (i >= 0) listeners.splice(i, 1);
      return { ok: null };
    }
    return answers[c.cmd]?.(c) ?? { ok: null };
  });
  g.window = env.win;
  const hostEmit = (event: string, payload: unknown) =>
    listeners.filter((l) => l.event === event).forEach((l) => env.bridge.runCallback(l.handler, { event, id: l.id, payload }));
  return { ...env, listeners, hostEmit };
}

describe('page API', () => {
  it('knows whether it runs in the desktop host on every call', async () => {
    expect(isDesktopHost()).toBe(false);
    await expect(invoke('app_info')).rejects.toBe('not running inside the desktop host');
    desktop();
    expect(isDesktopHost()).toBe(true);
  });

  it('reads the app identity through the app plug-in', async () => {
    const { calls } = desktop({
      'plugin:app|name': () => ({ ok: 'Quill' }),
      'plugin:app|version': () => ({ ok: '2.2.3' }),
      'plugin:app|identifier': () => ({ ok: 'org.example.quill' }),
    });
    expect([await getName(), await getVersion(), await getIdentifier()]).toEqual(['Quill', '2.2.3', 'org.example.quill']);
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:app|name', 'plugin:app|version', 'plugin:app|identifier']);
  });

  it('listens until unlistened', async () => {
    const { hostEmit, listeners } = desktop();
    const got: unknown[] = [];
    const unlisten = await listen<{ n: number }>('app-link://request', (e) => got.push(e.payload));
    hostEmit('app-link://request', { n: 1 });
    unlisten();
    hostEmit('app-link://request', { n: 2 });
    expect(got).toEqual([{ n: 1 }]);
    await Promise.resolve();
    expect(listeners).toHaveLength(0);
  });

  it('emits to every window or to one', async () => {
    const { calls } = desktop();
    await emit('a:b', { x: 1 });
    await emitTo('topic-1', 'a:b');
    expect(calls).toEqual([
      { cmd: 'plugin:event|emit', json: { event: 'a:b', payload: { x: 1 } } },
      { cmd: 'plugin:event|emit_to', json: { target: 'topic-1', event: 'a:b', payload: null } },
    ]);
  });

  it('drives the current window and hears its resizes', async () => {
    const { calls, hostEmit } = desktop({ 'plugin:window|is_maximized': () => ({ ok: true }) });
    const w = getCurrentWindow();
    expect(w.label).toBe('main');
    await w.minimize();
    await w.toggleMaximize();
    await w.startDragging();
    await w.close();
    expect(await w.isMaximized()).toBe(true);
    expect(calls.map((c) => c.cmd)).toEqual([
      'plugin:window|minimize', 'plugin:window|toggle_maximize', 'plugin:window|start_dragging',
      'plugin:window|close', 'plugin:window|is_maximized',
    ]);
    const sizes: unknown[] = [];
    await w.onResized((e) => sizes.push(e.payload));
    hostEmit('window://resized', { width: 2360, height: 1600 });
    expect(sizes).toEqual([{ width: 2360, height: 1600 }]);
  });

  it('reports drag and drop with its type, paths and physical position', async () => {
    const { hostEmit } = desktop();
    const seen: unknown[] = [];
    const stop = await getCurrentWebview().onDragDropEvent((e) => seen.push(e.payload));
    hostEmit('drag://enter', { paths: ['/tmp/a.txt'], position: { x: 10, y: 20 } });
    hostEmit('drag://drop', { paths: ['/tmp/a.txt'], position: { x: 12, y: 22 } });
    hostEmit('drag://leave', {});
    stop();
    hostEmit('drag://over', { paths: [], position: { x: 0, y: 0 } });
    expect(seen).toEqual([
      { type: 'enter', paths: ['/tmp/a.txt'], position: { x: 10, y: 20 } },
      { type: 'drop', paths: ['/tmp/a.txt'], position: { x: 12, y: 22 } },
      { type: 'leave' },
    ]);
  });

  it('wraps the plug-in commands', async () => {
    let rid = 0;
    const { calls } = desktop({
      'plugin:dialog|save': () => ({ ok: '/home/u/x.png' }),
      'plugin:clipboard-manager|read_text': () => ({ ok: 'hello' }),
      'plugin:clipboard-manager|read_image': () => ({ ok: ++rid }),
      'plugin:image|rgba': () => ({ bytes: new Uint8Array([1, 2, 3, 4]) }),
      'plugin:image|size': () => ({ ok: { width: 1, height: 1 } }),
      'plugin:image|new': () => ({ ok: 5 }),
      'plugin:notification|is_permission_granted': () => ({ ok: null }),
      'plugin:notification|request_permission': () => ({ ok: 'granted' }),
    });
    expect(await save({ defaultPath: 'x.png' })).toBe('/home/u/x.png');
    expect(await open({ directory: true })).toBeNull();
    await writeFile('/home/u/a.bin', new Uint8Array([7, 8]));
    expect(await readText()).toBe('hello');
    const img = await readImage();
    expect([...img.rgba]).toEqual([1, 2, 3, 4]);
    expect([img.width, img.height]).toEqual([1, 1]);
    await writeImage({ rgba: new Uint8Array(4), width: 1, height: 1 });
    await openUrl('https://example.com');
    await openPath('/tmp');
    await revealItemInDir('/tmp/a');
    expect(await isPermissionGranted()).toBe(false);
    expect(await requestPermission()).toBe('granted');
    sendNotification({ title: 't', body: 'b' });
    await new Promise((r) => setTimeout(r, 0));
    const byCmd = (cmd: string) => calls.find((c) => c.cmd === cmd)?.json;
    expect(byCmd('plugin:dialog|save')).toEqual({ options: { defaultPath: 'x.png' } });
    expect(byCmd('plugin:dialog|open')).toEqual({ options: { directory: true } });
    expect(byCmd('plugin:fs|write_file')).toEqual({ path: '/home/u/a.bin', data: [7, 8], options: {} });
    expect(byCmd('plugin:image|new')).toEqual({ rgba: [0, 0, 0, 0], width: 1, height: 1 });
    expect(byCmd('plugin:clipboard-manager|write_image')).toEqual({ image: 5 });
    expect(byCmd('plugin:opener|open_url')).toEqual({ url: 'https://example.com', with: null });
    expect(byCmd('plugin:opener|reveal_item_in_dir')).toEqual({ paths: ['/tmp/a'] });
    expect(byCmd('plugin:notification|notify')).toEqual({ options: { title: 't', body: 'b' } });
    expect(calls.filter((c) => c.cmd === 'plugin:resources|close')).toHaveLength(2);
  });
});
