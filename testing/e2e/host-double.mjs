// One stand-in for the desktop host's page bridge, shared by the browser specs. It installs only in
// the top frame: `addInitScript` runs in every frame, and an app frame must never look like a host.
// Commands answer from a table (values, or `{ reject }`); every call is logged for the test, and
// host events reach listeners the way the page library registers them.

/**
 * Installs the double in `context`. `commands` maps a command name to its answer; unknown commands
 * are refused the way the host refuses them. Returns helpers that read the log and emit events.
 */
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
          if (!(command in table)) throw `Command ${command} not allowed by ACL`;
          const answer = table[command];
          if (answer && typeof answer === 'object' && 'reject' in answer) throw answer.reject;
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
    { table: commands, label: windowLabel },
  );
  return {
    calls: (page, command) => page.evaluate((name) => window.__hostDouble.calls.filter((c) => !name || c.command === name), command),
    emit: (page, event, payload) => page.evaluate(([name, value]) => window.__hostDouble.emit(name, value), [event, payload]),
    listening: (page, event) => page.evaluate((name) => window.__hostDouble.listeners.some((l) => l.event === name), event),
  };
}
