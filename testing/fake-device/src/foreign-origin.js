// A second loopback origin for addresses that are not the device's: it serves `/dl/<name>` with
// a small body and any file a test published (a plug-in module, say) at its path, allows any
// caller origin, and records every request's headers.
import http from 'node:http';

const TYPES = { '.pdf': 'application/pdf', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png' };

export async function startForeignOrigin(host = '127.0.0.1') {
  const requests = [];
  const published = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://foreign.invalid');
    requests.push({ method: req.method, path: url.pathname, query: url.search, headers: { ...req.headers } });
    res.setHeader('Access-Control-Allow-Origin', '*');
    if (req.method === 'OPTIONS') return res.writeHead(204).end();
    const file = published.get(url.pathname);
    if (file) return res.writeHead(200, { 'Content-Type': file.type, 'Content-Length': file.body.length }).end(file.body);
    if (!url.pathname.startsWith('/dl/')) return res.writeHead(404).end();
    const name = url.pathname.slice('/dl/'.length);
    const ext = name.includes('.') ? name.slice(name.lastIndexOf('.')) : '';
    const body = Buffer.from(`%foreign ${name || 'index'}\n`);
    res.writeHead(200, { 'Content-Type': TYPES[ext] ?? 'application/octet-stream', 'Content-Length': body.length });
    res.end(body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, host, resolve);
  });
  return {
    url: `http://${host}:${server.address().port}`,
    requests,
    // serves `text` at `path` from now on, until published again
    publish: (path, text, type = 'text/javascript; charset=utf-8') => published.set(path, { body: Buffer.from(text), type }),
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(() => resolve());
    }),
  };
}
