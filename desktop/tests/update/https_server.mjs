// Loopback HTTPS server for update tests. Serves <root>/files/<name> (optionally with
// <name>.status and <name>.redirect beside it) and records every request in <root>/requests.jsonl.
// Prints its port on the first line of standard output.
import fs from 'node:fs';
import https from 'node:https';
import path from 'node:path';

const [certFile, keyFile, root] = process.argv.slice(2);

function answer(req, res) {
  fs.appendFileSync(path.join(root, 'requests.jsonl'), JSON.stringify({ url: req.url, headers: req.rawHeaders }) + '\n');
  const file = path.join(root, 'files', path.basename(new URL(req.url, 'https://127.0.0.1').pathname));
  if (fs.existsSync(file + '.redirect')) {
    res.writeHead(302, { Location: fs.readFileSync(file + '.redirect', 'utf8').trim() });
    return res.end();
  }
  if (!fs.existsSync(file)) {
    res.writeHead(404);
    return res.end('not found');
  }
  const status = fs.existsSync(file + '.status') ? Number(fs.readFileSync(file + '.status', 'utf8')) : 200;
  const body = fs.readFileSync(file);
  res.writeHead(status, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length });
  // Several pieces, so the client sees the body arrive in parts.
  let offset = 0;
  const next = () => {
    if (offset >= body.length) return res.end();
    const piece = body.subarray(offset, offset + 16384);
    offset += piece.length;
    res.write(piece, () => setTimeout(next, 1));
  };
  next();
}

const server = https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) }, answer);
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
process.on('SIGTERM', () => process.exit(0));
