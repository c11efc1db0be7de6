// The resource table through the real routing in pollux: a clipboard image written and read
// back byte for byte, and an fs file whose descriptor goes away when the page closes it.
import assert from 'node:assert/strict';
import { readdirSync, readlinkSync, rmSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, home;

// Descriptors of any process on this machine that point at `file`.
function holdersOf(file) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let fds = [];
    try { fds = readdirSync(`/proc/${pid}/fd`); } catch { continue; }
    for (const fd of fds) {
      try { if (readlinkSync(`/proc/${pid}/fd/${fd}`) === file) found.push(`${pid}/${fd}`); } catch { /* gone */ }
    }
  }
  return found;
}

const call = (command, args) => driver.executeAsync(invokeInPage, [command, args]);

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  let env;
  ({ home, env } = privateHome('pollux-resources-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('a clipboard image reads back byte-equal', async () => {
  const rgba = [255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 0];
  const image = await call('plugin:image|new', { rgba, width: 2, height: 2 });
  assert.equal(typeof image.ok, 'number', JSON.stringify(image));
  assert.deepEqual(await call('plugin:clipboard-manager|write_image', { image: image.ok }), { ok: null });
  const read = await call('plugin:clipboard-manager|read_image', {});
  assert.equal(typeof read.ok, 'number', JSON.stringify(read));
  assert.notEqual(read.ok, image.ok);
  const back = await driver.executeAsync(`function (done, rid) {
    window.__POLLUX_BRIDGE__.invoke('plugin:image|rgba', { rid: rid })
      .then(function (b) { done(Array.from(new Uint8Array(b))); }, function (e) { done({ err: e }); });
  }`, [read.ok]);
  assert.deepEqual(back, rgba);
  assert.deepEqual(await call('plugin:image|size', { rid: read.ok }), { ok: { width: 2, height: 2 } });
});

test('closing an fs file releases its descriptor', async () => {
  const file = path.join(home, 'held.bin');
  const opened = await call('plugin:fs|open', { path: file, options: { write: true, create: true } });
  assert.equal(typeof opened.ok, 'number', JSON.stringify(opened));
  assert.equal(holdersOf(file).length, 1);
  assert.deepEqual(await call('plugin:resources|close', { rid: opened.ok }), { ok: null });
  assert.deepEqual(holdersOf(file), []);
  assert.deepEqual(await call('plugin:resources|close', { rid: opened.ok }),
                   { err: `resource id ${opened.ok} is invalid` });
});
