// Loads the library text into a fresh vm context with a fake window, as a page would run it.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const LIBRARY_PATH = path.join(__dirname, '..', 'quillmar_app_bridge.js');
const LIBRARY = fs.readFileSync(LIBRARY_PATH, 'utf8');

// options: token, apiBase, framed (a parent window other than itself), invoke (host command call),
// fetch (instead of Node's)
function loadLibrary(options = {}) {
  const listeners = new Set();
  const posted = [];
  const parent = { postMessage: (data, target) => posted.push({ data, target }) };
  const context = {
    // Looked up on each use, so mock.timers applies. Unreferenced: a bridge call's timer
    // outlives its reply by design and must not hold the test process for 120 s.
    setTimeout: (...a) => {
      const timer = setTimeout(...a);
      if (timer && typeof timer.unref === 'function') timer.unref();
      return timer;
    },
    clearTimeout: (t) => clearTimeout(t),
    Date,
    fetch: options.fetch || ((...a) => fetch(...a)),
    FormData,
    Blob,
    URL,
    TextDecoder,
    btoa,
    encodeURIComponent,
    console
  };
  context.window = context;
  context.parent = options.framed ? parent : context;
  context.addEventListener = (type, fn) => type === 'message' && listeners.add(fn);
  context.removeEventListener = (type, fn) => type === 'message' && listeners.delete(fn);
  if ('token' in options) context.__QUILLMAR_APP_TOKEN__ = options.token;
  if ('apiBase' in options) context.__QUILLMAR_API_BASE__ = options.apiBase;
  if (options.invoke) context.__POLLUX_BRIDGE__ = { invoke: options.invoke };
  if (options.existing) context.Quillmar = options.existing;
  vm.createContext(context);
  vm.runInContext(LIBRARY, context, { filename: 'quillmar_app_bridge.js' });
  return {
    context,
    Quillmar: context.Quillmar,
    posted,
    listeners,
    // Delivers a message event from `source` (the parent by default) to every listener.
    reply(data, source = parent) {
      for (const fn of [...listeners]) fn({ source, data });
    }
  };
}

module.exports = { LIBRARY, loadLibrary };
