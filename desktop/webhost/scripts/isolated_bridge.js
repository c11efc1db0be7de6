// The isolated-world half of the command bridge, top frame only. Only this world has the host's
// message handler; it adds the frame's own origin, which page script cannot forge.
(function () {
  var handler = window.webkit.messageHandlers.pollux;
  document.addEventListener('pollux:ipc-request', function (e) {
    var d = e.detail;
    if (!d || typeof d !== 'object' || typeof d.cmd !== 'string') return;
    var id = d.id;
    var message = { cmd: d.cmd, origin: location.origin };
    if (typeof d.bytes64 === 'string') message.bytes64 = d.bytes64;
    else message.json = typeof d.json === 'string' ? d.json : '{}';
    if (typeof d.marker === 'string' && Array.isArray(d.blobs)) {
      message.marker = d.marker;
      message.blobs = d.blobs.filter(function (b) { return typeof b === 'string'; });
    }
    function answer(value) {
      document.dispatchEvent(new CustomEvent('pollux:ipc-reply', { detail: { id: id, value: value } }));
    }
    // The host answers with a rejection whose Error message is the encoded answer; a
    // DOMException is the engine's own failure to deliver. A plain value means no answer.
    handler.postMessage(message).then(answer, function (err) {
      if (err instanceof Error && !(err instanceof DOMException)) answer(err.message);
      else answer('E' + JSON.stringify(String(err && err.message || err)));
    });
  });
})();
