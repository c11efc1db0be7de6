// Object URLs in the real pollux: the app page shows images, video and audio it made itself
// from blob: URLs, while an outside page can neither load nor frame the app's own pages.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import http from 'node:http';
import { after, before, test } from 'node:test';
import { privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, outside, home;

// An outside page that tries to load one of the app's scripts (named in its query), read the
// entry page and frame it, and tells the page around it what happened.
const OUTSIDE_PAGE = `<!doctype html><title>outside</title><script>
var seen = {};
function report(key, value) {
  seen[key] = value;
  if ('script' in seen && 'frame' in seen && 'fetch' in seen) parent.postMessage(seen, '*');
}
var s = document.createElement('script');
s.onload = function () { report('script', 'loaded'); };
s.onerror = function () { report('script', 'refused'); };
s.src = new URLSearchParams(location.search).get('script');
document.documentElement.appendChild(s);
fetch('pollux://localhost/index.html', { mode: 'no-cors' }).then(function () { report('fetch', 'loaded'); },
                                                                 function () { report('fetch', 'refused'); });
var f = document.createElement('iframe');
f.onload = function () {
  var inner;
  try { inner = f.contentWindow.location.href; } catch (e) { inner = 'cross-origin'; }
  report('frame', inner);
};
f.src = 'pollux://localhost/index.html';
document.documentElement.appendChild(f);
// A refused frame fires no event at all: its absence is bounded, not awaited.
setTimeout(function () { if (!('frame' in seen)) report('frame', 'no load'); }, 3000);
</script>`;

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  outside = await new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(OUTSIDE_PAGE);
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
  let env;
  ({ home, env } = privateHome('pollux-blob-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  outside?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('an image from an object URL renders in main', { timeout: 40000 }, async () => {
  const r = await driver.executeAsync(`function (done) {
    var c = document.createElement('canvas');
    c.width = 3; c.height = 2;
    var g = c.getContext('2d');
    g.fillStyle = '#ff0000'; g.fillRect(0, 0, 3, 2);
    c.toBlob(function (blob) {
      var url = URL.createObjectURL(blob);
      var img = new Image();
      img.onload = function () {
        var d = document.createElement('canvas');
        d.width = 3; d.height = 2;
        var h = d.getContext('2d');
        h.drawImage(img, 0, 0);
        done({ url: url.slice(0, 24), width: img.naturalWidth, height: img.naturalHeight,
               pixel: Array.from(h.getImageData(1, 1, 1, 1).data) });
      };
      img.onerror = function () { done({ url: url, error: 'image did not load' }); };
      img.src = url;
      document.body.appendChild(img);
    }, 'image/png');
  }`);
  assert.deepEqual(r, { url: 'blob:pollux://localhost/', width: 3, height: 2, pixel: [255, 0, 0, 255] });
});

// Builds a small Motion-JPEG AVI from canvas frames in the page: no encoder beyond the
// canvas is needed, and the engine's media stack plays it.
const MAKE_AVI = `function makeAvi(frames, width, height) {
  var parts = [];
  function u32(n) { var b = new DataView(new ArrayBuffer(4)); b.setUint32(0, n, true); return new Uint8Array(b.buffer); }
  function u16(n) { var b = new DataView(new ArrayBuffer(2)); b.setUint16(0, n, true); return new Uint8Array(b.buffer); }
  function fcc(s) { return new Uint8Array([0, 1, 2, 3].map(function (i) { return s.charCodeAt(i); })); }
  function cat(list) {
    var n = list.reduce(function (a, x) { return a + x.length; }, 0), out = new Uint8Array(n), o = 0;
    list.forEach(function (x) { out.set(x, o); o += x.length; });
    return out;
  }
  function chunk(id, body) { return cat([fcc(id), u32(body.length), body, new Uint8Array(body.length % 2)]); }
  function list(kind, body) { return cat([fcc('LIST'), u32(body.length + 4), fcc(kind), body]); }
  var largest = Math.max.apply(null, frames.map(function (f) { return f.length; }));
  var avih = cat([u32(100000), u32(largest * 10), u32(0), u32(0x10), u32(frames.length), u32(0), u32(1), u32(largest),
                  u32(width), u32(height), u32(0), u32(0), u32(0), u32(0)]);
  var strh = cat([fcc('vids'), fcc('MJPG'), u32(0), u16(0), u16(0), u32(0), u32(1), u32(10), u32(0), u32(frames.length),
                  u32(largest), u32(0xffffffff), u32(0), u16(0), u16(0), u16(width), u16(height)]);
  var strf = cat([u32(40), u32(width), u32(height), u16(1), u16(24), fcc('MJPG'), u32(width * height * 3),
                  u32(0), u32(0), u32(0), u32(0)]);
  var hdrl = list('hdrl', cat([chunk('avih', avih), list('strl', cat([chunk('strh', strh), chunk('strf', strf)]))]));
  var offset = 4, index = [];
  var movi = list('movi', cat(frames.map(function (f) {
    index.push(cat([fcc('00dc'), u32(0x10), u32(offset), u32(f.length)]));
    var c = chunk('00dc', f);
    offset += c.length;
    return c;
  })));
  var body = cat([fcc('AVI '), hdrl, movi, chunk('idx1', cat(index))]);
  return cat([fcc('RIFF'), u32(body.length), body]);
}`;

test('a video from an object URL plays in main', { timeout: 40000 }, async () => {
  const r = await driver.executeAsync(`function (done) {
    ${MAKE_AVI}
    var c = document.createElement('canvas');
    c.width = 32; c.height = 24;
    var g = c.getContext('2d');
    var frames = [];
    function next() {
      g.fillStyle = frames.length % 2 ? '#00ff00' : '#0000ff';
      g.fillRect(0, 0, 32, 24);
      c.toBlob(function (blob) {
        blob.arrayBuffer().then(function (buf) {
          frames.push(new Uint8Array(buf));
          if (frames.length < 10) return next();
          var url = URL.createObjectURL(new Blob([makeAvi(frames, 32, 24)], { type: 'video/x-msvideo' }));
          var v = document.createElement('video');
          v.muted = true;
          v.onloadeddata = function () { done({ url: url.slice(0, 24), width: v.videoWidth, height: v.videoHeight }); };
          v.onerror = function () { done({ url: url, error: 'video did not load: ' + (v.error && v.error.message) }); };
          v.src = url;
          document.body.appendChild(v);
        });
      }, 'image/jpeg');
    }
    next();
  }`);
  assert.deepEqual(r, { url: 'blob:pollux://localhost/', width: 32, height: 24 });
});

test('audio from an object URL loads in main', { timeout: 40000 }, async () => {
  const r = await driver.executeAsync(`function (done) {
    // A tenth of a second of 8 kHz mono PCM silence in a WAV file.
    var samples = 800, buf = new ArrayBuffer(44 + samples * 2), v = new DataView(buf);
    function text(at, s) { for (var i = 0; i < 4; i++) v.setUint8(at + i, s.charCodeAt(i)); }
    text(0, 'RIFF'); v.setUint32(4, 36 + samples * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 1, true);
    v.setUint32(24, 8000, true); v.setUint32(28, 16000, true); v.setUint16(32, 2, true); v.setUint16(34, 16, true);
    text(36, 'data'); v.setUint32(40, samples * 2, true);
    var url = URL.createObjectURL(new Blob([buf], { type: 'audio/wav' }));
    var a = document.createElement('audio');
    a.onloadeddata = function () { done({ url: url.slice(0, 24), duration: Math.round(a.duration * 10) / 10 }); };
    a.onerror = function () { done({ url: url, error: 'audio did not load: ' + (a.error && a.error.message) }); };
    a.src = url;
    document.body.appendChild(a);
  }`);
  assert.deepEqual(r, { url: 'blob:pollux://localhost/', duration: 0.1 });
});

test('an outside page can neither load nor frame the app origin', { timeout: 40000 }, async () => {
  const page = `http://127.0.0.1:${outside.address().port}/outside.html`;
  const seen = await driver.executeAsync(`function (done, page) {
    window.addEventListener('message', function (e) { if (e.data && 'script' in e.data) done(e.data); });
    var script = document.querySelector('script[src]').src;
    var f = document.createElement('iframe');
    f.src = page + '?script=' + encodeURIComponent(script);
    document.body.appendChild(f);
  }`, [page]);
  assert.equal(seen.script, 'refused');
  assert.equal(seen.fetch, 'refused');
  assert.equal(seen.frame, 'no load');
});
