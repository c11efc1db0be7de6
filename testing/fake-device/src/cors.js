// The web interface calls the fake from another origin (the page's own server, or the desktop
// host's app scheme), so every reply allows the caller's origin and preflights are answered here.

const ALLOWED_HEADERS = 'Authorization, Content-Type, X-MC-Token, Idempotency-Key, traceparent';
const ALLOWED_METHODS = 'GET, POST, PUT, PATCH, DELETE, OPTIONS';

// Adds the CORS headers; answers a preflight itself and returns true then.
export function applyCors(req, res) {
  const origin = req.headers.origin;
  if (!origin) return false;
  res.setHeader('Access-Control-Allow-Origin', origin);
  res.setHeader('Vary', 'Origin');
  if (req.method !== 'OPTIONS') return false;
  res.writeHead(204, {
    'Access-Control-Allow-Methods': ALLOWED_METHODS,
    'Access-Control-Allow-Headers': req.headers['access-control-request-headers'] || ALLOWED_HEADERS,
    'Access-Control-Max-Age': '600',
  });
  res.end();
  return true;
}
