// A stand-in for the desktop host in the browser: the framework's page-side object on the top
// frame only, answering the commands a test configures and recording every call.
//
//   await installHostDouble(context, { check_update: { reply: '2.0.0' }, install_update: { never: true } });
//   const calls = await hostCalls(page);
//
// A command's answer is { reply }, { error } (a refusal with that text) or { never: true } (no
// answer, as after a successful install that ends the application). Unlisted commands answer null.

export const HOST_NAME = 'Pilot Deck';
export const HOST_VERSION = '0.1.1';

export async function installHostDouble(context, commands = {}) {
  const answers = {
    'plugin:app|name': { reply: HOST_NAME },
    'plugin:app|version': { reply: HOST_VERSION },
    check_update: { reply: null },
    install_update: { reply: false },
    ...commands,
  };
  await context.addInitScript((table) => {
    if (window !== window.top) return;
    const calls = [];
    const callbacks = new Map();
    let nextId = 1;
    window.__hostDoubleCalls = calls;
    window.__POLLUX_BRIDGE__ = {
      invoke(cmd, args) {
        calls.push({ cmd, args: args ?? null });
        const answer = table[cmd] ?? { reply: null };
        if (answer.never) return new Promise(() => {});
        if (answer.error !== undefined) return Promise.reject(answer.error);
        return Promise.resolve(answer.reply ?? null);
      },
      transformCallback(fn) {
        const id = nextId++;
        callbacks.set(id, fn);
        return id;
      },
      unregisterCallback(id) {
        callbacks.delete(id);
      },
      runCallback(id, message) {
        callbacks.get(id)?.(message);
      },
      metadata: { windowLabel: 'main', webviewLabel: 'main' },
    };
  }, answers);
}

/** The commands the page called, in order. */
export const hostCalls = (page) => page.evaluate(() => window.__hostDoubleCalls ?? []);
