// Pages the fake serves under /app/<id>/: a bridge probe that loads the real app library, a
// frontend-direct page, the ops-support and work-plan pages. Each reports what it received on
// its own window so browser tests can read it through the frame.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const LIBRARY = fileURLToPath(new URL('../../../../desktop/src/bridge/app_library/quillmar_app_bridge.js', import.meta.url));

export function appLibrary() {
  return readFileSync(LIBRARY, 'utf8');
}

// The probe keeps every bridge message it posts raw, so tests can call any method by name.
const PROBE_SCRIPT = `
window.received = [];
window.addEventListener('message', function (event) { window.received.push({ origin: event.origin, data: event.data, fromParent: event.source === window.parent }); });
var counter = 0;
window.probe = function (method, params, timeoutMs) {
  var id = 'p' + (++counter);
  return new Promise(function (resolve) {
    var streamed = [];
    function onMessage(event) {
      var data = event.data;
      if (event.source !== window.parent || !data || !data.__bridge || data.id !== id) return;
      if (data.kind === 'stream') { streamed.push({ event: data.event, data: data.data }); return; }
      window.removeEventListener('message', onMessage);
      resolve({ ok: data.ok, result: data.result, error: data.error, status: data.status, streamed: streamed, origin: event.origin });
    }
    window.addEventListener('message', onMessage);
    window.parent.postMessage({ __bridge: true, id: id, method: method, params: params || {} }, '*');
    setTimeout(function () { window.removeEventListener('message', onMessage); resolve({ timeout: true, id: id }); }, timeoutMs || 5000);
  });
};
window.probeId = function () { return 'p' + counter; };
window.hostAction = function (action) { window.parent.postMessage({ __quillmarHostAction: action }, '*'); };
document.getElementById('state').textContent = 'probe ready';
// benchmarks: "#bench" asks the page bridge at once, "#plain" only pings the parent
if (location.hash === '#bench') window.probe('listAccounts', {}).then(function () { window.firstAnswerAt = performance.timeOrigin + performance.now(); });
if (location.hash === '#plain') {
  window.addEventListener('message', function (event) { if (event.data && event.data.__plainEcho) window.firstAnswerAt = performance.timeOrigin + performance.now(); });
  window.parent.postMessage({ __plain: true }, '*');
}
`;

function page(title, body, scripts = '') {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${title}</title></head><body>${body}${scripts}</body></html>`;
}

export function probePage(appId) {
  return page(
    `${appId} probe`,
    `<h1>${appId}</h1><p id="state">loading</p><p id="params"></p>`,
    `<script src="/app/${encodeURIComponent(appId)}/quillmar_app_bridge.js"></script><script>${PROBE_SCRIPT}
document.getElementById('params').textContent = location.search;</script>`,
  );
}

export function opsSupportPage() {
  return page('客服中心', '<h1>客服中心</h1><p id="state">ops ready</p><p id="where"></p>', '<script>document.getElementById("where").textContent = location.pathname;</script>');
}
