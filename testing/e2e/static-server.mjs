// Serves the built interface the way the desktop host serves its asset table: the same path
// rules, the same content types, and on HTML pages the same policy header with 'self' and the
// hashes of every script file and of the page's inline scripts in script-src.
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { listFiles } from '../../desktop/config/generator/lib/files.mjs';
import { cspHash, isHtmlPath, isScriptPath, pageHashes } from '../../desktop/config/generator/lib/hashes.mjs';
import { mimeOf } from '../../desktop/config/generator/lib/mime.mjs';

// The host's compiled-in policy (desktop/config/src/context.cpp), directive for directive.
const STATIC_ASSET_HOST = 'https://static.quillmar.invalid';
export const HOST_POLICY = [
  "default-src 'self'",
  "img-src 'self' data: blob: https: http:",
  "media-src 'self' data: blob: https: http:",
  `style-src 'self' 'unsafe-inline' ${STATIC_ASSET_HOST}`,
  `font-src 'self' ${STATIC_ASSET_HOST}`,
  "frame-src 'self' http: https: pollux://runner pollux://canvas-runner",
  "connect-src 'self' ipc: http://ipc.localhost http://localhost:* ws://localhost:* http: https: ws: wss: blob: data:",
].join('; ');

// The host's runner hosts (desktop/config/src/context.cpp): path prefix and policy. In the browser
// build they are served on the second port, each prefix with its own policy.
export const RUNNER_HOSTS = [
  {
    prefix: '/runner/',
    policy: [
      "default-src 'none'",
      "script-src 'self' 'unsafe-inline' 'unsafe-eval' blob:",
      "style-src 'self' 'unsafe-inline'",
      "img-src 'self' data: blob: https: http:",
      "media-src 'self' data: blob: https: http:",
      "font-src 'self' data:",
      "connect-src 'none'",
      "form-action 'none'",
      "base-uri 'none'",
      'sandbox allow-scripts allow-pointer-lock allow-modals allow-popups',
    ].join('; '),
  },
  {
    prefix: '/canvas-runner/',
    policy: [
      "default-src 'none'",
      "script-src 'self' 'unsafe-eval' blob:",
      "style-src 'self' 'unsafe-inline'",
      "img-src 'self' data: blob: http: https:",
      "media-src 'self' data: blob: http: https:",
      'connect-src http: https:',
      "form-action 'none'",
      "base-uri 'none'",
    ].join('; '),
  },
];

const ENTRY_PAGE = '/index.html';
const candidates = (key) => (key === null ? [] : [key, `${key}.html`, `${key}/index.html`]);
const runnerHostOf = (path) => RUNNER_HOSTS.find((host) => path.startsWith(host.prefix));
const allowsInlineScripts = (policy) =>
  policy.split(';').some((d) => d.trim().split(' ')[0] === 'script-src' && d.includes("'unsafe-inline'"));

function loadTable(distDir) {
  const files = new Map();
  for (const { path, file } of listFiles(distDir)) {
    const bytes = readFileSync(file);
    files.set(path, { bytes, mime: mimeOf(path, bytes) });
  }
  const scriptHashes = [...files].filter(([path]) => isScriptPath(path)).map(([, f]) => cspHash(f.bytes));
  const pageHashesByPath = new Map(
    [...files].filter(([path]) => isHtmlPath(path)).map(([path, f]) => [path, pageHashes(f.bytes.toString('utf8'))]),
  );
  return { files, scriptHashes, pageHashesByPath };
}

// The policy with script-src holding 'self' and then the hashes.
export function policyWithScriptHashes(policy, hashes) {
  if (!hashes.length) return policy;
  const directives = policy.split(';').map((d) => d.trim()).filter(Boolean);
  let index = directives.findLastIndex((d) => d.split(' ')[0] === 'script-src');
  if (index < 0) index = directives.push('script-src') - 1;
  if (!directives[index].split(' ').includes("'self'")) directives[index] += " 'self'";
  directives[index] += ` ${hashes.join(' ')}`;
  return directives.join('; ');
}

// The table key of a request target, or null when it cannot be decoded.
export function requestKey(target) {
  let path = target.replace(/[?#].*$/s, '');
  const scheme = path.indexOf('://');
  if (scheme >= 0) {
    const rest = path.slice(scheme + 3);
    const slash = rest.indexOf('/');
    path = slash < 0 ? '' : rest.slice(slash);
  }
  if (path.endsWith('/')) path = path.slice(0, -1);
  let decoded;
  try {
    decoded = decodeURIComponent(path);
  } catch {
    return null;
  }
  if (!decoded) return ENTRY_PAGE;
  return `/${decoded.replace(/^\//, '')}`;
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

function closer(server) {
  return () =>
    new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    });
}

// The app's own files: every path outside the runner prefixes, with the entry page as fallback.
function appHandler(table) {
  const find = (key) => {
    for (const candidate of candidates(key)) {
      if (!runnerHostOf(candidate) && table.files.has(candidate)) return candidate;
    }
    return table.files.has(ENTRY_PAGE) ? ENTRY_PAGE : null;
  };
  return (req, res) => {
    const path = find(requestKey(req.url));
    const headers = {};
    if (req.headers.origin) headers['Access-Control-Allow-Origin'] = req.headers.origin;
    if (!path) {
      res.writeHead(500, { ...headers, 'Content-Type': 'text/plain' });
      return res.end();
    }
    const file = table.files.get(path);
    headers['Content-Type'] = file.mime;
    if (isHtmlPath(path)) {
      const hashes = [...table.scriptHashes, ...(table.pageHashesByPath.get(path) ?? [])];
      headers['Content-Security-Policy'] = policyWithScriptHashes(HOST_POLICY, hashes);
    }
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : file.bytes);
  };
}

// The runner origin: only files under a runner prefix, each with its host's policy and only the
// page's own inline-script hashes; no fallback page, no cross-origin grant.
function runnerHandler(table) {
  return (req, res) => {
    const key = requestKey(req.url);
    const path = candidates(key).find((candidate) => runnerHostOf(candidate) && table.files.has(candidate));
    if (!path) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      return res.end();
    }
    const file = table.files.get(path);
    const headers = { 'Content-Type': file.mime };
    if (isHtmlPath(path)) {
      const { policy } = runnerHostOf(path);
      const hashes = allowsInlineScripts(policy) ? [] : table.pageHashesByPath.get(path) ?? [];
      headers['Content-Security-Policy'] = policyWithScriptHashes(policy, hashes);
    }
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : file.bytes);
  };
}

// Two listeners: the app on one port and the runner origin on the next one, where the page looks
// for it (desktop/ui/runner/origin.ts).
export async function startStaticServer(distDir) {
  const table = loadTable(distDir);
  for (;;) {
    const app = http.createServer(appHandler(table));
    const runner = http.createServer(runnerHandler(table));
    const port = await listen(app, 0);
    try {
      await listen(runner, port + 1);
    } catch (error) {
      if (error.code !== 'EADDRINUSE') throw error;
      await closer(app)();
      continue;
    }
    const closeApp = closer(app);
    const closeRunner = closer(runner);
    return {
      url: `http://127.0.0.1:${port}`,
      runnerUrl: `http://127.0.0.1:${port + 1}`,
      close: () => Promise.all([closeApp(), closeRunner()]),
    };
  }
}
