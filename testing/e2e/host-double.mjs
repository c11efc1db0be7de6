// One stand-in for the desktop host's page bridge, shared by the browser specs. It installs only in
// the top frame: `addInitScript` runs in every frame, and an app frame must never look like a host.
// Commands answer from a table: a value, `{ reject: text }` (a refusal with that text) or `{ never: true }`
// (no answer, as after an install that ends the application). The host's name and version answer by
// default. Every call is logged for the test, and host events reach listeners the way the page library
// registers them.

/**
 * Installs the double in `context`. `commands` maps a command name to its answer; unknown commands
 * are refused the way the host refuses them. Returns helpers that read the log and emit events.
 */
export const HOST_NAME = 'Pilot Deck';
export const HOST_VERSION = '0.1.1';

export async function installHostDouble(context, { commands = {}, windowLabel = 'main' } = {}) {
  await context.addInitScript(
    ({ table, label }) => {
      if (window !== window.top) return;
      const callbacks = new Map();
      const listeners = [];
      let nextCallback = 1;
      let nextEvent = 1;
      window.__hostDouble = { calls: [], listeners };
      window.__POLLUX_BRIDGE__ = {
        invoke: async (command, args) => {
          window.__hostDouble.calls.push({ command, args: args === undefined ? null : JSON.parse(JSON.stringify(args)) });
          if (command === 'plugin:event|listen') {
            const id = nextEvent++;
            listeners.push({ event: args.event, handler: args.handler, id });
            return id;
          }
          if (command === 'plugin:event|unlisten') {
            const at = listeners.findIndex((entry) => entry.id === args.eventId);
            if (at >= 0) listeners.splice(at, 1);
            return null;
          }
          // a spec may answer commands from live in-page state (an init script sets the handlers)
          const handler = window.__hostDoubleHandlers?.[command];
          if (handler) return handler(args);
          if (!(command in table)) throw `Command ${command} not allowed by ACL`;
          const answer = table[command];
          if (answer && typeof answer === 'object' && 'reject' in answer) throw answer.reject;
          if (answer && typeof answer === 'object' && answer.never === true) return new Promise(() => {});
          return answer;
        },
        transformCallback: (fn) => {
          const id = nextCallback++;
          callbacks.set(id, fn);
          return id;
        },
        unregisterCallback: (id) => callbacks.delete(id),
        runCallback: (id, message) => callbacks.get(id)?.(message),
        metadata: { windowLabel: label, webviewLabel: label },
      };
      window.__hostDouble.emit = (event, payload) => {
        for (const entry of listeners.filter((l) => l.event === event)) callbacks.get(entry.handler)?.({ event, id: entry.id, payload });
      };
    },
    { table: { 'plugin:app|name': HOST_NAME, 'plugin:app|version': HOST_VERSION, ...commands }, label: windowLabel },
  );
  return { calls: hostCalls, emit: emitHostEvent, listening: hostListening };
}

/** The commands the page called, in order; only those named `command` when it is given. */
export const hostCalls = (page, command) =>
  page.evaluate((name) => window.__hostDouble.calls.filter((c) => !name || c.command === name), command);

export const emitHostEvent = (page, event, payload) =>
  page.evaluate(([name, value]) => window.__hostDouble.emit(name, value), [event, payload]);

export const hostListening = (page, event) =>
  page.evaluate((name) => window.__hostDouble.listeners.some((l) => l.event === name), event);

/** A host double whose dropped-file reads give the bytes "hi", except big.pdf, refused as too large. */
export const installDropHost = (context, commands = {}) =>
  installHostDouble(context, { commands: { read_dropped_file: [104, 105], ...commands } }).then(() =>
    context.addInitScript(() => {
      window.__hostDoubleHandlers = {
        read_dropped_file: (args) => {
          if (args.path.endsWith('big.pdf')) throw '文件超过 50MB 上限';
          return [104, 105];
        },
      };
    }),
  );

/** The centre of `selector` in the physical pixels the host's drag events carry. */
export async function dropPosition(page, selector) {
  const box = await page.locator(selector).boundingBox();
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  return { x: (box.x + box.width / 2) * ratio, y: (box.y + box.height / 2) * ratio };
}
