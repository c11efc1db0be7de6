// Direct mode against a loopback HTTP server: requests, answers, errors, files and streams.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { LIBRARY, loadLibrary } = require('./harness.js');

// A loopback server whose answer each test sets; it records every request.
function startServer() {
  const requests = [];
  let handler = (req, res) => res.end('{}');
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      requests.push({ method: req.method, url: req.url, headers: req.headers, body: Buffer.concat(chunks) });
      handler(req, res);
    });
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({
        base: `http://127.0.0.1:${server.address().port}`,
        requests,
        answer(fn) { handler = fn; },
        json(status, body, headers = {}) {
          handler = (req, res) => { res.writeHead(status, { 'Content-Type': 'application/json', ...headers }); res.end(typeof body === 'string' ? body : JSON.stringify(body)); };
        },
        close: () => new Promise((r) => server.close(r))
      })
    )
  );
}

let server;
test.before(async () => { server = await startServer(); });
test.after(() => server.close());
test.beforeEach(() => { server.requests.length = 0; server.json(200, {}); });

function direct(extra = {}) {
  return loadLibrary({ token: 'tok', apiBase: server.base, ...extra }).Quillmar;
}

test('the text starts with a semicolon line, ends with a line break and keeps an existing Quillmar', () => {
  assert.ok(LIBRARY.startsWith(';\n'));
  assert.ok(LIBRARY.endsWith('\n'));
  const existing = { mine: true };
  assert.equal(loadLibrary({ existing }).Quillmar, existing);
});

test('mode and ready', () => {
  assert.equal(loadLibrary({}).Quillmar.ready, false);
  assert.equal(loadLibrary({ token: 't' }).Quillmar.ready, true);
  assert.equal(loadLibrary({ token: 't', framed: true }).Quillmar.ready, true);
  assert.equal(loadLibrary({ framed: true }).Quillmar.ready, true);
});

test('a page without a token still sends "Bearer " and goes to its own base', async () => {
  // Node's server trims header values, so the request is looked at before it leaves.
  const sent = [];
  const Q = loadLibrary({ apiBase: server.base + '/', fetch: (url, init) => { sent.push({ url, init }); return fetch(url, init); } }).Quillmar;
  await Q.kvList();
  assert.equal(sent[0].init.headers.Authorization, 'Bearer ');
  assert.equal(sent[0].url, server.base + '/api/app-bridge/kv');
});

test('only one trailing slash of the base goes', async () => {
  await direct({ apiBase: server.base + '//' }).kvList();
  assert.equal(server.requests[0].url, '//api/app-bridge/kv');
});

test('content type only with a body; the body is JSON', async () => {
  const Q = direct();
  await Q.kvGet('a b');
  await Q.kvSet('k', 5);
  await Q.kvSet('k', null);
  await Q.kvSet('k');
  const [get, setNumber, setNull, setMissing] = server.requests;
  assert.equal(get.url, '/api/app-bridge/kv/a%20b');
  assert.equal(get.headers['content-type'], undefined);
  assert.equal(get.headers.authorization, 'Bearer tok');
  assert.equal(setNumber.method, 'PUT');
  assert.equal(setNumber.headers['content-type'], 'application/json');
  assert.deepEqual(JSON.parse(setNumber.body), { value: '5' });
  assert.deepEqual(JSON.parse(setNull.body), { value: '' });
  assert.deepEqual(JSON.parse(setMissing.body), { value: '' });
});

test('empty answers are {}, other texts {raw}', async () => {
  const Q = direct();
  server.answer((req, res) => res.end(''));
  assert.deepEqual({ ...(await Q.kvList()) }, {});
  server.answer((req, res) => res.end('plain'));
  assert.deepEqual({ ...(await Q.kvList()) }, { raw: 'plain' });
});

test('bridge error messages', async () => {
  const Q = direct();
  const cases = [
    [429, { error: { message: 'slow down', code: 'RATE', type: 'limit' } }, 'slow down (code=RATE, type=limit, HTTP 429)'],
    [403, { error: 'forbidden' }, 'forbidden (HTTP 403)'],
    [400, { error: { msg: 'bad', code: 'X' } }, 'bad (code=X, HTTP 400)'],
    [400, { message: 'm1' }, 'm1 (HTTP 400)'],
    [400, { error_message: 'm2' }, 'm2 (HTTP 400)'],
    [500, 'not json', 'not json (HTTP 500)'],
    [502, '', '502 Bad Gateway (HTTP 502)']
  ];
  for (const [status, body, message] of cases) {
    server.json(status, body);
    await assert.rejects(Q.kvList(), (err) => {
      assert.equal(err.message, message);
      assert.equal(err.status, status);
      assert.equal(typeof err.raw, 'string');
      return true;
    });
  }
  server.json(429, { error: { message: 'x', code: 'C', type: 'T' } });
  await assert.rejects(Q.kvList(), (err) => err.code === 'C' && err.type === 'T' && err.detail.error.message === 'x');
  server.json(500, { other: 'y'.repeat(400) });
  await assert.rejects(Q.kvList(), (err) => err.message === ('{"other":"' + 'y'.repeat(400)).slice(0, 300) + ' (HTTP 500)');
});

test('a transport failure rejects with the fetch error unchanged', async () => {
  const Q = loadLibrary({ token: 't', apiBase: 'http://127.0.0.1:1' }).Quillmar;
  await assert.rejects(Q.kvList(), TypeError);
});

test('member paths, queries and bodies', async () => {
  const Q = direct();
  await Q.listAccounts();
  await Q.listAccounts('wx');
  await Q.getFile('file:file:a/b');
  await Q.deleteFile('file:x');
  await Q.listFiles();
  await Q.listFiles('L1');
  await Q.videoStatus('t 1');
  await Q.channels.upsertAccount();
  await Q.generateImage('m', null, { size: 's', model: 'old' });
  await Q.generateVideo('v', 'p');
  await Q.videoFrame('file:f', 0);
  const seen = server.requests.map((r) => `${r.method} ${r.url} ${r.body}`);
  assert.deepEqual(seen, [
    'GET /api/app-bridge/accounts ',
    'GET /api/app-bridge/accounts?platform=wx ',
    'GET /api/app-bridge/files/file%3Aa%2Fb ',
    'DELETE /api/app-bridge/files/x ',
    'GET /api/app-bridge/files ',
    'GET /api/app-bridge/files?lib_id=L1 ',
    'GET /api/app-bridge/videos/t%201 ',
    'POST /api/app-bridge/channel/account {}',
    'POST /api/app-bridge/images/generations {"size":"s","model":"m"}',
    'POST /api/app-bridge/videos {"model":"v","prompt":"p"}',
    'POST /api/app-bridge/video/frame {"video":"file:f","at":0}'
  ]);
});

test('askAgent, callCapability and listModels take members of the answer', async () => {
  const Q = direct();
  server.json(200, { answer: 'A', result: 'R', models: ['m'] });
  assert.equal(await Q.askAgent('hi', { agentId: 'a1', accountIds: ['c1'] }), 'A');
  assert.deepEqual(JSON.parse(server.requests[0].body), { input: 'hi', agent_id: 'a1', connection_ids: ['c1'] });
  assert.equal(await Q.callCapability('cap.x'), 'R');
  assert.deepEqual(JSON.parse(server.requests[1].body), { capability: 'cap.x', params: {}, account_ids: [] });
  assert.deepEqual([...(await Q.listModels())], ['m']);
  server.json(200, {});
  assert.deepEqual([...(await Q.listModels())], []);
});

test('importUrl checks its URL at once, maps libId and unwraps the file', async () => {
  const Q = direct();
  assert.throws(() => Q.importUrl(''), { message: '缺少媒体 URL' });
  assert.throws(() => Q.importUrl(5), { message: '缺少媒体 URL' });
  server.json(200, { data: { result: { file: { id: 'f1' } } } });
  assert.deepEqual({ ...(await Q.importUrl('http://m/x', { libId: 'L' })) }, { id: 'f1' });
  await Q.importUrl('http://m/x', { libId: 'L', lib_id: 'K' });
  assert.deepEqual(JSON.parse(server.requests[0].body), { url: 'http://m/x', lib_id: 'L' });
  assert.deepEqual(JSON.parse(server.requests[1].body), { url: 'http://m/x', lib_id: 'K' });
  server.json(200, { id: 'a', file: 'b', extra: 1 });
  assert.deepEqual({ ...(await Q.importUrl('http://m/y')) }, { id: 'a', file: 'b', extra: 1 });
});

test('uploads are multipart forms with the file first', async () => {
  const Q = direct();
  await assert.rejects(Q.uploadFile(null), { message: '缺少文件' });
  const file = new File(['abc'], 'a.txt', { type: 'text/plain' });
  await Q.uploadFile(file, 'L9');
  const r = server.requests[0];
  assert.match(r.headers['content-type'], /^multipart\/form-data; boundary=/);
  assert.equal(r.headers.authorization, 'Bearer tok');
  const body = r.body.toString();
  assert.ok(body.indexOf('name="file"; filename="a.txt"') < body.indexOf('name="lib_id"'));
  assert.match(body, /name="lib_id"\r\n\r\nL9\r\n/);
  await Q.videoFrame(new Blob(['v']), 2.5);
  assert.match(server.requests[1].body.toString(), /filename="upload"[\s\S]*name="at"\r\n\r\n2\.5\r\n/);
});

test('readFile gives an object URL for the bytes; failures are bridge errors', async () => {
  const Q = direct();
  server.answer((req, res) => { res.writeHead(200, { 'Content-Type': 'image/png' }); res.end(Buffer.from([1, 2, 3])); });
  const file = await Q.readFile('file:f 1');
  assert.equal(server.requests[0].url, '/api/app-bridge/files/f%201/raw');
  assert.equal(file.contentType, 'image/png');
  assert.ok(file.url.startsWith('blob:'));
  assert.deepEqual([...new Uint8Array(await file.blob.arrayBuffer())], [1, 2, 3]);
  server.json(404, { error: 'gone' });
  await assert.rejects(Q.readFile('x'), { message: 'gone (HTTP 404)' });
});

test('speech: audio as an object URL, JSON as a value', async () => {
  const Q = direct();
  server.answer((req, res) => { res.writeHead(200, {}); res.end('RIFF'); });
  const audio = await Q.speech({ input: 'hi' });
  assert.equal(audio.contentType, 'audio/wav');
  assert.equal(server.requests[0].headers['content-type'], 'application/json');
  server.json(200, { queued: true });
  assert.deepEqual({ ...(await Q.speech()) }, { queued: true });
  assert.equal(server.requests[1].body.toString(), '{}');
});

test('chat without onDelta sends a copy with stream false', async () => {
  const Q = direct();
  const body = { messages: [], stream: true };
  server.json(200, { choices: [] });
  await Q.chat(body);
  assert.equal(body.stream, true);
  assert.equal(JSON.parse(server.requests[0].body).stream, false);
});

test('chat with onDelta streams deltas, split characters whole, and leaves an unterminated line', async () => {
  const Q = direct();
  const euro = Buffer.from('€');
  const pieces = [
    Buffer.from('data: {"choices":[{"delta":{"content":"a'),
    Buffer.concat([euro.subarray(0, 1)]),
    Buffer.concat([euro.subarray(1), Buffer.from('"}}]}\n\n: comment\ndata: not json\ndata: {"choices":[{"delta":{}}]}\n')]),
    Buffer.from('  data:{"choices":[{"delta":{"content":"b"}}]}  \ndata: [DONE]\n'),
    Buffer.from('data: {"choices":[{"delta":{"content":"lost"}}]}')
  ];
  server.answer(async (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/event-stream' });
    for (const p of pieces) {
      res.write(p);
      await new Promise((r) => setImmediate(r));
    }
    res.end();
  });
  const body = { messages: [{ role: 'user', content: 'x' }] };
  const deltas = [];
  const full = await Q.chat(body, (d) => deltas.push(d));
  assert.deepEqual(deltas, ['a€', 'b']);
  assert.equal(full, 'a€b');
  assert.equal(body.stream, true);
  const r = server.requests[0];
  assert.equal(r.headers.accept, 'text/event-stream');
  assert.equal(JSON.parse(r.body).stream, true);
  server.json(500, { error: 'down' });
  await assert.rejects(Q.chat({}, () => {}), { message: 'down (HTTP 500)' });
});
