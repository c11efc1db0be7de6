import { afterEach, describe, expect, it } from 'vitest';
import { registerNodeType, unregisterNodeType } from '../documents/nodeTypes';
import type { CanvasNode } from '../documents/types';
import { inputsOf } from '../editor/generation/inputs';
import { assemblePrompt } from '../editor/generation/promptAssembly';
import { opensDialog } from '../editor/state/addNode';
import { pluginNodeType } from './activation';
import { bodyInteractive, derivedOf, INTERACTION_TOGGLE, interactionToggleItem, readDerived, readResource, setDerived, dropDerived } from './derivedData';
import { canvasEvents } from './calls/eventBus';
import { askDoubleClick, clickToolbarItem, feedChanges, feedHosts, hostView, linkHost, type HostCall } from './hostLinks';
import { panelHeight } from './panels/panelSize';
import { readHostMessage } from './protocol';

const node = (id: string, type: string, metadata: Record<string, unknown> = {}): CanvasNode => ({ id, type, title: type, position: { x: 0, y: 0 }, width: 340, height: 240, metadata });
const derivedMessage = (fields: Record<string, unknown>) => readHostMessage({ type: 'derived', id: 'n1', ...fields }) as Extract<ReturnType<typeof readHostMessage>, { type: 'derived' }>;

describe('derived node data', () => {
  it.each([
    [{ kind: 'text', text: '一段文字' }, { kind: 'text', text: '一段文字' }],
    [{ kind: 'image', text: 'https://x/a.png' }, { kind: 'image', text: 'https://x/a.png' }],
    [{ kind: 'model', text: 'x' }, null],
    [{ kind: 'text' }, null],
    ['text', null],
    [undefined, null],
  ])('resource %j', (value, resource) => expect(readResource(value)).toEqual(resource));

  it('keeps tool-bar items as plain labelled data, never the toggle id, at most twelve', () => {
    const derived = readDerived(
      derivedMessage({
        keepAspectRatio: true,
        forceInteractive: 'yes',
        toolbar: [
          { id: 'spin', label: '旋转', title: '转一圈', icon: '⟳', active: true },
          { id: 'bare' },
          { id: INTERACTION_TOGGLE, label: '冒充' },
          { id: 'html', label: 3, title: 'x'.repeat(60), icon: '<b>x</b>' },
          ...Array.from({ length: 20 }, (_, i) => ({ id: `more-${i}` })),
        ],
      }),
    );
    expect([derived.keepAspectRatio, derived.forceInteractive, derived.toolbar.length]).toEqual([true, false, 12]);
    expect(derived.toolbar.slice(0, 3)).toEqual([
      { id: 'spin', label: '旋转', title: '转一圈', icon: { text: '⟳' }, active: true },
      { id: 'bare', label: 'bare', title: 'bare', icon: null, active: false },
      { id: 'html', label: 'x'.repeat(40), title: 'x'.repeat(40), icon: null, active: false },
    ]);
  });

  it.each([
    [false, '移动', '当前:可移动。点击切到「交互」——可操作节点内容(如转动全景)'],
    [true, '交互', '当前:交互中。点击切回「移动」——拖动可移动节点'],
  ])('the toggle while interactive=%s reads %s', (interactive, label, title) =>
    expect(interactionToggleItem(interactive)).toEqual({ id: 'node-interaction-toggle', label, title }),
  );

  it.each([
    [{}, undefined, false],
    [{ interactive: true }, undefined, true],
    [{ interactive: 'true' }, undefined, false],
    [{}, { forceInteractive: true }, true],
  ])('body with %j and %j takes input: %s', (metadata, forced, interactive) =>
    expect(bodyInteractive(metadata, forced && readDerived(derivedMessage(forced)))).toBe(interactive),
  );
});

describe('plug-in resources downstream', () => {
  afterEach(() => dropDerived(['p1', 'p2']));
  const board = {
    nodes: [node('p1', 'note-node'), node('p2', 'pic-node'), node('c', 'config', { generationMode: 'image' })],
    connections: [
      { id: 'e1', fromNodeId: 'p1', toNodeId: 'c' },
      { id: 'e2', fromNodeId: 'p2', toNodeId: 'c' },
    ],
  } as Parameters<typeof inputsOf>[0];

  it('a plug-in node offers what its host frame computed: text into the prompt, a picture as a reference', () => {
    expect(inputsOf(board, 'c')).toEqual([]);
    setDerived('p1', readDerived(derivedMessage({ id: 'p1', resource: { kind: 'text', text: '月夜' } })));
    setDerived('p2', readDerived(derivedMessage({ id: 'p2', resource: { kind: 'image', text: 'https://x/moon.png' } })));
    const inputs = inputsOf(board, 'c');
    const assembled = assemblePrompt(board.nodes[2]!, '画一幅画', inputs);
    expect(assembled.prompt).toBe('画一幅画\n\n月夜');
    expect(assembled.images.map((n) => n.metadata.content)).toEqual(['https://x/moon.png']);
    expect(board.nodes[1]!.metadata.content).toBeUndefined();
  });
});

describe('plug-in node types', () => {
  afterEach(() => ['own', 'auto', 'hidden', 'builtin-panel'].forEach(unregisterNodeType));

  it('takes the definition fields the editor reads', () => {
    expect(
      pluginNodeType({ type: 'pano', title: '全景', defaultSize: { width: 480, height: -1 }, defaultMetadata: { yaw: 0 }, minimapColor: '#123456', hasSourceHandle: false, transparentBackground: true, interactionToggle: true, has: { Panel: true } }),
    ).toEqual({
      type: 'pano', title: '全景', width: 480, height: 240, metadata: { status: 'idle', yaw: 0 }, minimapColor: '#123456', inCreateMenus: true,
      hidePanel: false, hasSourceHandle: false, transparentBackground: true, interactionToggle: true, panel: 'plugin', autoOpenPanel: false,
    });
  });

  it.each([
    [{ mode: 'video', writeBackToSelf: 'yes', promptPrefix: '全景,' }, { mode: 'video', writeBackToSelf: false, promptPrefix: '全景,' }],
    [{ mode: 'model', writeBackToSelf: true }, { mode: 'image', writeBackToSelf: true, promptPrefix: '' }],
    ['image', undefined],
  ])('built-in panel %j reads %j', (useBuiltinPanel, builtinPanel) => expect(pluginNodeType({ type: 'x', useBuiltinPanel }).builtinPanel).toEqual(builtinPanel));

  it.each([
    ['own', { has: { Panel: true } }, false],
    ['auto', { has: { Panel: true }, autoOpenPanel: true }, true],
    ['hidden', { has: { Panel: true }, autoOpenPanel: true, hidePanel: true, useBuiltinPanel: { mode: 'image' } }, false],
    ['builtin-panel', { useBuiltinPanel: { mode: 'image' } }, true],
  ])('a new %s node opens its dialog: %s', (type, fields, opens) => {
    registerNodeType(pluginNodeType({ type, ...fields }), 'p');
    expect(opensDialog(type)).toBe(opens);
  });

  it('built-in types keep their own rule, an unknown type opens nothing', () => {
    expect([opensDialog('image'), opensDialog('text'), opensDialog('gone-node')]).toEqual([true, false, false]);
  });
});

describe('host frame links', () => {
  it('sends only changed nodes and forgets removed ones', () => {
    const a = node('a', 't');
    const b = node('b', 't');
    const sent = new Map([
      ['a', a],
      ['gone', node('gone', 't')],
    ]);
    expect(feedChanges(sent, [a, b])).toEqual({ send: [b], forget: ['gone'] });
    expect(feedChanges(sent, [{ ...a }]).send.map((n) => n.id)).toEqual(['a']);
  });

  /** A linked host frame: what it was told, and a way to answer as it would. */
  function linked(pluginId: string) {
    const channel = new MessageChannel();
    const told: unknown[] = [];
    const calls: HostCall[] = [];
    const marks = new Set<number>();
    let mark = 0;
    channel.port2.onmessage = ({ data }) => (data?.type === 'mark' ? marks.add(data.n) : told.push(data));
    channel.port1.addEventListener('message', ({ data }) => data?.type === 'mark' && marks.add(data.n));
    const unlink = linkHost(pluginId, channel.port1, { call: (message) => calls.push(message) });
    const answer = (message: unknown) => channel.port2.postMessage(message);
    // a port delivers in order: once a mark sent each way is back, everything before it arrived
    const settle = async () => {
      const [there, back] = [(mark += 1), (mark += 1)];
      channel.port1.postMessage({ type: 'mark', n: there });
      channel.port2.postMessage({ type: 'mark', n: back });
      await expect.poll(() => marks.has(there) && marks.has(back)).toBe(true);
    };
    return { told, calls, unlink, answer, settle, close: () => channel.port2.close() };
  }

  it('feeds each plug-in its own nodes and takes answers only about them', async () => {
    const host = linked('pano');
    const owner = (type: string) => (type === 'pano-node' ? 'pano' : 'builtin');
    const mine = node('m1', 'pano-node');
    feedHosts([mine, node('i1', 'image')], [], 'dark', owner);
    await host.settle();
    expect(host.told).toEqual([{ type: 'node', node: mine, theme: 'dark' }]);
    feedHosts([mine], [], 'dark', owner);
    await host.settle();
    expect(host.told).toHaveLength(1);

    host.answer({ type: 'derived', id: 'm1', forceInteractive: true });
    host.answer({ type: 'derived', id: 'i1', forceInteractive: true });
    host.answer({ type: 'call', id: 'h1', method: 'updateMetadata', args: [{ a: 1 }], nodeId: 'm1' });
    host.answer({ type: 'call', id: 'h2', method: 'updateMetadata', args: [{ a: 1 }], nodeId: 'i1' });
    host.answer({ type: 'call', id: 'h3', method: 'updateMetadata', args: [{ a: 1 }] });
    await host.settle();
    expect([derivedOf('m1')?.forceInteractive, derivedOf('i1')]).toEqual([true, undefined]);
    expect(host.calls.map((c) => c.id)).toEqual(['h1']);

    clickToolbarItem('pano', 'm1', 'spin');
    clickToolbarItem('pano', 'i1', 'spin');
    clickToolbarItem('other', 'm1', 'spin');
    const asked = askDoubleClick('pano', 'm1');
    await host.settle();
    expect(host.told.slice(1)).toEqual([
      { type: 'toolbar', nodeId: 'm1', itemId: 'spin' },
      { type: 'doubleClick', id: expect.any(String), nodeId: 'm1' },
    ]);
    host.answer({ type: 'result', id: (host.told[2] as { id: string }).id, value: true });
    expect(await asked).toBe(true);
    expect(await askDoubleClick('pano', 'i1')).toBe(false);

    feedHosts([], [], 'dark', owner);
    await host.settle();
    expect(host.told.at(-1)).toEqual({ type: 'forget', id: 'm1' });
    expect(derivedOf('m1')).toBeUndefined();
    host.unlink();
    host.close();
  });

  it('a plug-in sees the connections touching its nodes and the nodes at their other ends', () => {
    const nodes = [node('m1', 'mine'), node('m2', 'mine'), node('up', 'image'), node('down', 'text'), node('far', 'text')];
    const link = (from: string, to: string) => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
    const connections = [link('up', 'm1'), link('m1', 'down'), link('m1', 'm2'), link('down', 'far')];
    const view = hostView(nodes, connections, (n) => n.type === 'mine');
    expect([view.own, view.links, view.neighbours].map((list) => list.map((item) => item.id))).toEqual([
      ['m1', 'm2'],
      ['up-m1', 'm1-down', 'm1-m2'],
      ['up', 'down'],
    ]);
  });

  it('feeds neighbours and connections only when they change, and never takes answers about a neighbour', async () => {
    const host = linked('joined');
    const owner = (type: string) => (type === 'j-node' ? 'joined' : 'builtin');
    const mine = node('j1', 'j-node');
    const up = node('u1', 'image');
    const wire = [{ id: 'w', fromNodeId: 'u1', toNodeId: 'j1' }];
    feedHosts([mine, up, node('x', 'text')], wire, 'light', owner);
    feedHosts([mine, up, node('x', 'text')], wire, 'light', owner);
    await host.settle();
    expect(host.told).toEqual([
      { type: 'node', node: mine, theme: 'light' },
      { type: 'neighbour', node: up },
      { type: 'connections', connections: wire },
    ]);

    host.answer({ type: 'derived', id: 'u1', forceInteractive: true });
    host.answer({ type: 'call', id: 'h1', method: 'updateMetadata', args: [{ a: 1 }], nodeId: 'u1' });
    clickToolbarItem('joined', 'u1', 'spin');
    await host.settle();
    expect([derivedOf('u1'), host.calls, host.told]).toEqual([undefined, [], host.told.slice(0, 3)]);

    // the connection removed: the neighbour is forgotten and the frame told there are none
    feedHosts([mine, up], [], 'light', owner);
    await host.settle();
    expect(host.told.slice(3)).toEqual([{ type: 'forget', id: 'u1' }, { type: 'connections', connections: [] }]);
    host.unlink();
    host.close();
  });

  it("a host frame's emits reach the app's handlers and it hears other frames' events until unlinked", async () => {
    const host = linked('bus');
    const heard: unknown[] = [];
    const stop = canvasEvents.on('spin', (payload) => heard.push(payload));
    host.answer({ type: 'call', id: 'h1', method: 'emit', args: ['spin', { deg: 90 }] });
    await host.settle();
    canvasEvents.emit('zoom', 2);
    await host.settle();
    host.unlink();
    canvasEvents.emit('zoom', 3);
    await host.settle();
    stop();
    expect(heard).toEqual([{ deg: 90 }]);
    expect(host.told).toEqual([{ type: 'event', name: 'zoom', payload: 2 }]);
    expect(host.calls).toEqual([]);
    host.close();
  });

  it('a link ended mid-question answers false and drops what it derived', async () => {
    const host = linked('p');
    const mine = node('q1', 'p-node');
    feedHosts([mine], [], 'light', () => 'p');
    host.answer({ type: 'derived', id: 'q1', keepAspectRatio: true });
    await host.settle();
    const asked = askDoubleClick('p', 'q1');
    host.unlink();
    expect([await asked, derivedOf('q1')]).toEqual([false, undefined]);
    host.close();
  });
});

describe('host frame replies', () => {
  it.each([
    [{ type: 'stopped' }, { type: 'stopped' }],
    [{ type: 'result', id: 'd1', value: true }, { type: 'result', id: 'd1', value: true }],
    [{ type: 'result', value: true }, null],
    [{ type: 'call', id: 'h1', method: 'openPanel', args: [], nodeId: 'n' }, { type: 'call', id: 'h1', method: 'openPanel', args: [], nodeId: 'n' }],
    [{ type: 'call', id: 'h1', method: 'openPanel', args: [], nodeId: 7 }, { type: 'call', id: 'h1', method: 'openPanel', args: [] }],
  ])('reads %j', (data, message) => expect(readHostMessage(data)).toEqual(message));
});

describe('panel frame size', () => {
  it.each([
    [null, 900, 240],
    [412.2, 900, 413],
    [10, 900, 80],
    [5000, 900, 675],
    [5000, 50, 80],
  ])('reported %s in a %s px window draws %s px', (reported, windowHeight, drawn) => expect(panelHeight(reported, windowHeight)).toBe(drawn));
});
