// Writes a reply that a test queued: status, headers and a body given as JSON,
// text, base64 bytes or a repeated text (for oversized replies). A reply with a `gate` (a promise)
// waits for it, so a test can hold a request open while it acts and then let it finish.

export async function sendScripted(res, reply) {
  if (reply.gate) await reply.gate;
  const status = reply.status ?? 200;
  const headers = { ...(reply.headers ?? {}) };
  let body;
  if (reply.json !== undefined) {
    body = Buffer.from(JSON.stringify(reply.json));
    headers['Content-Type'] ??= 'application/json';
  } else if (reply.bodyBase64 !== undefined) {
    body = Buffer.from(reply.bodyBase64, 'base64');
  } else if (reply.repeat !== undefined) {
    body = Buffer.from(String(reply.repeat.text).repeat(reply.repeat.count));
  } else {
    body = Buffer.from(reply.body ?? '');
  }
  if (reply.redirect !== undefined) headers.Location = reply.redirect;
  headers['Content-Length'] = body.length;
  res.writeHead(status, headers);
  res.end(body);
}
