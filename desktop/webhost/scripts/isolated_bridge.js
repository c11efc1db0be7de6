// The isolated-world half of the command bridge, top frame only. Only this world has the host's
// message handler; it adds the frame's own origin, which page script cannot forge. Large texts
// cross between the worlds as string details (an object detail would be cloned): a call's texts
// come first, then its request; the answer goes back as its text, then the call's id.
(function () {
  var handler = window.webkit.messageHandlers.pollux;
  var texts = [];
  document.addEventListener('pollux:ipc-text', function (e) {
    if (typeof e.detail === 'string') texts.push(e.detail);
  });
  document.addEventListener('pollux:ipc-request', function (e) {
    var d = e.detail;
    var queued = texts;
    texts = [];
    if (!d || typeof d !== 'object' || typeof d.cmd !== 'string') return;
    var id = d.id;
    // The call's own texts are the last ones it announced; anything before them is stray.
    var count = d.texts;
    if (typeof count !== 'number' || count < 1 || count > queued.length || count !== Math.floor(count)) {
      answer('E' + JSON.stringify('IPC failure'));
      return;
    }
    var sent = queued.slice(queued.length - count);
    var message = { cmd: d.cmd, origin: location.origin };
    if (d.bytes === true) message.bytes64 = sent[0];
    else message.json = sent[0];
    if (d.bytes !== true && typeof d.marker === 'string' && sent.length > 1) {
      message.marker = d.marker;
      message.blobs = sent.slice(1);
    }
    function answer(value) {
      document.dispatchEvent(new CustomEvent('pollux:ipc-answer-text', { detail: value }));
      document.dispatchEvent(new CustomEvent('pollux:ipc-reply', { detail: id }));
    }
    // The host answers with a rejection whose Error message is the encoded answer; a
    // DOMException is the engine's own failure to deliver. A plain value means no answer.
    handler.postMessage(message).then(answer, function (err) {
      if (err instanceof Error && !(err instanceof DOMException)) answer(err.message);
      else answer('E' + JSON.stringify(String(err && err.message || err)));
    });
  });
})();
