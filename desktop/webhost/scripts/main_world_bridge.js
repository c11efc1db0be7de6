// The page's side of the command bridge: window.__POLLUX_BRIDGE__ in the main world of the
// top frame, injected at document start. __POLLUX_WINDOW_LABEL__ is replaced by the window's
// label as a JSON string. Calls go out as DOM events to the isolated-world half.
(function () {
  if (window.__POLLUX_BRIDGE__) return;
  var doc = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var listen = EventTarget.prototype.addEventListener;
  var Custom = CustomEvent;
  var stringify = JSON.stringify, parse = JSON.parse;
  // The engine's own base64 codecs where it has them, taken before page script can swap them.
  var nativeFromBase64 = typeof Uint8Array.fromBase64 === 'function' ? Uint8Array.fromBase64 : null;
  var nativeToBase64 = typeof Uint8Array.prototype.toBase64 === 'function' ? Uint8Array.prototype.toBase64 : null;
  var pending = new Map();
  var callbacks = new Map();
  var nextCall = 1, nextCallback = 1;

  // Only strings and numbers cross between the worlds: an object detail is cloned on the way,
  // which costs a copy of every large text it holds. An answer comes as its text, then its id.
  var answerText;
  listen.call(doc, 'pollux:ipc-answer-text', function (e) {
    answerText = e.detail;
  });
  listen.call(doc, 'pollux:ipc-reply', function (e) {
    var v = answerText;
    answerText = undefined;
    var p = pending.get(e.detail);
    if (!p) return;
    pending.delete(e.detail);
    try {
      if (typeof v === 'string' && v.charAt(0) === 'B') p.resolve(fromBase64(v.slice(1)));
      else if (typeof v === 'string' && v.charAt(0) === 'J') p.resolve(parse(v.slice(1)));
      else if (typeof v === 'string' && v.charAt(0) === 'E') p.reject(parse(v.slice(1)));
      else p.reject('IPC failure');
    } catch (err) {
      p.reject('IPC failure');
    }
  });

  function asBytes(v) {
    if (v instanceof ArrayBuffer) return new Uint8Array(v);
    if (ArrayBuffer.isView(v)) return new Uint8Array(v.buffer, v.byteOffset, v.byteLength);
    return null;
  }

  // Message handlers carry no binary values, so bytes cross as base64 text.
  function toBase64(bytes) {
    if (nativeToBase64) return nativeToBase64.call(bytes);
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    }
    return btoa(parts.join(''));
  }
  function fromBase64(text) {
    if (nativeFromBase64) return nativeFromBase64.call(Uint8Array, text).buffer;
    var bin = atob(text);
    var out = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
    return out.buffer;
  }

  // Byte members travel beside the JSON text as base64, each replaced in the text by a marker
  // string; the host hands them to the command as bytes, never as text.
  function serialize(args, request) {
    var marker = '__pollux_bytes_' + Math.random().toString(36).slice(2) + '_';
    var blobs = [];
    var json = stringify(args === undefined ? {} : args, function (key, value) {
      var b = asBytes(value);
      if (!b) return value;
      blobs.push(toBase64(b));
      return marker + (blobs.length - 1);
    });
    if (blobs.length) request.marker = marker;
    return [json].concat(blobs);
  }

  // A call crosses as its texts, one event each (the JSON text, then its byte members, or the
  // raw byte payload alone), followed by the request naming the command.
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var id = nextCall++;
      pending.set(id, { resolve: resolve, reject: reject });
      var request = { id: id, cmd: String(cmd) };
      var texts;
      try {
        var raw = asBytes(args);
        if (raw) request.bytes = true;
        texts = raw ? [toBase64(raw)] : serialize(args, request);
      } catch (err) {
        pending.delete(id);
        reject(String(err && err.message || err));
        return;
      }
      request.texts = texts.length;
      for (var i = 0; i < texts.length; i++) dispatch.call(doc, new Custom('pollux:ipc-text', { detail: texts[i] }));
      dispatch.call(doc, new Custom('pollux:ipc-request', { detail: request }));
    });
  }

  function transformCallback(fn, once) {
    var id = nextCallback++;
    callbacks.set(id, { fn: fn, once: !!once });
    return id;
  }
  function unregisterCallback(id) { callbacks.delete(id); }
  function runCallback(id, message) {
    var c = callbacks.get(id);
    if (!c) return;
    if (c.once) callbacks.delete(id);
    c.fn(message);
  }

  Object.defineProperty(window, '__POLLUX_BRIDGE__', {
    value: Object.freeze({
      invoke: invoke,
      transformCallback: transformCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
      metadata: Object.freeze({ windowLabel: __POLLUX_WINDOW_LABEL__, webviewLabel: __POLLUX_WINDOW_LABEL__ })
    }),
    writable: false, configurable: false, enumerable: false
  });
})();
