/*
 * Supplies the two script halves that carry calls between a page and the native host. In the main
 * world, invoke stores a promise under a new id and dispatches a request event on the document;
 * the isolated half posts it to WebKit's message handler and sends back a reply event with the
 * same id. The reply's first letter settles the promise: B for base64 bytes, J for JSON, E for an
 * error. The halves meet only in these events, so names and fields must change in both. The
 * isolated listener must exist before the first invoke, since events are not kept.
 */
#include "core/bridge_scripts.hpp"

#include <nlohmann/json.hpp>

namespace webhost::core {
namespace {

// Byte arguments inside a JSON object are written as arrays of numbers without building a
// JS array per element: each typed array is swapped for a marker string first.
constexpr const char* kMainWorld = R"JS((function () {
  if (window.__POLLUX_BRIDGE__) return;
  var doc = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var listen = EventTarget.prototype.addEventListener;
  var Custom = CustomEvent;
  var stringify = JSON.stringify, parse = JSON.parse;
  var pending = new Map();
  var callbacks = new Map();
  var nextCall = 1, nextCallback = 1;

  listen.call(doc, 'pollux:ipc-reply', function (e) {
    var d = e.detail;
    if (!d || typeof d !== 'object') return;
    var p = pending.get(d.id);
    if (!p) return;
    pending.delete(d.id);
    var v = d.value;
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
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    }
    return btoa(parts.join(''));
  }
  function fromBase64(text) {
    var bin = atob(text);
    var out = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
    return out.buffer;
  }

  function serialize(args) {
    var marker = '__pollux_bytes_' + Math.random().toString(36).slice(2) + '_';
    var found = [];
    var text = stringify(args === undefined ? {} : args, function (key, value) {
      var b = asBytes(value);
      if (!b) return value;
      found.push(b);
      return marker + (found.length - 1);
    });
    if (!found.length) return text;
    for (var i = 0; i < found.length; i++) {
      text = text.split('"' + marker + i + '"').join('[' + Array.prototype.join.call(found[i], ',') + ']');
    }
    return text;
  }

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var id = nextCall++;
      pending.set(id, { resolve: resolve, reject: reject });
      var detail;
      try {
        var raw = asBytes(args);
        detail = raw ? { id: id, cmd: String(cmd), bytes64: toBase64(raw) }
                     : { id: id, cmd: String(cmd), json: serialize(args) };
      } catch (err) {
        pending.delete(id);
        reject(String(err && err.message || err));
        return;
      }
      dispatch.call(doc, new Custom('pollux:ipc-request', { detail: detail }));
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
      metadata: Object.freeze({ windowLabel: __LABEL__, webviewLabel: __LABEL__ })
    }),
    writable: false, configurable: false, enumerable: false
  });
})();
)JS";

// Each request keeps its id in its own closure, so replies may arrive in any order. The origin is
// read from `location` here and not taken from the event, whose detail the page writes. bytes64
// wins over json, and a json field that is not text becomes an empty object. A failed post is
// answered as E plus a JSON string, so the error text no arrives as E"no" and the main half parses
// what follows the letter. A request without a text `cmd` is dropped with no reply.
constexpr const char* kIsolatedWorld = R"JS((function () {
  var handler = window.webkit.messageHandlers.pollux;
  document.addEventListener('pollux:ipc-request', function (e) {
    var d = e.detail;
    if (!d || typeof d !== 'object' || typeof d.cmd !== 'string') return;
    var id = d.id;
    var message = { cmd: d.cmd, origin: location.origin };
    if (typeof d.bytes64 === 'string') message.bytes64 = d.bytes64;
    else message.json = typeof d.json === 'string' ? d.json : '{}';
    function answer(value) {
      document.dispatchEvent(new CustomEvent('pollux:ipc-reply', { detail: { id: id, value: value } }));
    }
    handler.postMessage(message).then(answer, function (err) {
      answer('E' + JSON.stringify(String(err && err.message || err)));
    });
  });
})();
)JS";

}  // namespace

// The result belongs to one window, as its label is fixed in the frozen metadata; another window
// needs its own script.
std::string main_world_bridge_script(std::string_view window_label) {
  std::string script = kMainWorld;
  // Dumped as JSON, the label brings its own quotes and escapes, so a quote or backslash in it
  // cannot end the script's string: main is inserted as "main". dump() throws when the label is
  // not valid UTF-8.
  std::string label = nlohmann::json(std::string(window_label)).dump();
  // The placeholder is 9 characters long and stands in the script twice, for windowLabel and
  // webviewLabel; the loop runs until find meets no more of them.
  for (size_t pos; (pos = script.find("__LABEL__")) != std::string::npos;) script.replace(pos, 9, label);
  return script;
}

// Holds no label, so the same text serves any window. It reads the `pollux` message handler once,
// as it starts, so that handler must already be registered for the script world it runs in.
std::string isolated_bridge_script() { return kIsolatedWorld; }

}  // namespace webhost::core
