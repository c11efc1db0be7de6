// The image workbench in the real pollux under Xvfb: a picture picked from a local file through the
// reference group's file field is stored on the device and its thumbnail is drawn from an object
// URL of the picked bytes.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
const WIDTH = 3;
const HEIGHT = 2;
let stage, driver, fake;

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A small opaque RGB picture of the given size, so the drawn thumbnail's natural size is its own.
function png(width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, 0xc0)]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(pixels)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Moves the area's own in-memory router to `to`, as typing the address would: its location lives
// in the area's state, found from the area's element upwards. No screen links to "/image".
const GO_TO_AREA_PATH = `
  var area = document.querySelector('[data-testid="canvas-area"]');
  if (!area) return false;
  var key = Object.keys(area).find(function (k) { return k.indexOf('__reactFiber$') === 0; });
  for (var fiber = area[key]; fiber; fiber = fiber.return) {
    for (var hook = fiber.memoizedState; hook && typeof hook === 'object' && 'next' in hook; hook = hook.next) {
      var location = hook.memoizedState;
      if (location && typeof location.navigate === 'function' && typeof location.hook === 'function') {
        location.navigate(arguments[0]);
        return true;
      }
    }
  }
  return false;`;

const THUMBNAIL = `
  var img = document.querySelector('[data-testid="image-references-tile"] img');
  return !!img && img.complete && img.naturalWidth > 0 &&
    { src: img.src, width: img.naturalWidth, height: img.naturalHeight, tiles: document.querySelectorAll('[data-testid="image-references-tile"]').length };`;

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-workbench-');
  ({ driver, device: fake } = stage);
  await signIn(driver, fake);
});

after(async () => {
  await stage?.stop();
});

test('a reference picked from a local file shows its thumbnail drawn from an object URL', { timeout: 120000 }, async () => {
  const picture = path.join(stage.home, 'tmp', '参考.png');
  writeFileSync(picture, png(WIDTH, HEIGHT));

  await driver.execute('document.querySelector("[data-nav=image]").click();');
  await until(() => driver.execute(GO_TO_AREA_PATH, ['/image']), 'the canvas area');
  await untilInPage(driver, 'return !!document.querySelector("[data-testid=image-references-input]");', 'the image workbench');

  // in a driven session the engine answers a file field's chooser itself (no native dialog shows):
  // the driver hands it the local file's path, as picking it in the dialog would
  const field = await driver.findElement('[data-testid="image-references-input"]');
  const element = Object.values(field)[0];
  await driver.request('POST', `${driver.session}/element/${element}/value`, { text: picture });

  const drawn = await untilInPage(driver, THUMBNAIL, 'the reference thumbnail drawn', { timeout: 30000 });
  assert.match(drawn.src, /^blob:pollux:\/\/localhost\//);
  assert.deepEqual([drawn.width, drawn.height, drawn.tiles], [WIDTH, HEIGHT, 1]);
  const label = await driver.execute('return document.querySelector("[data-testid=image-references-tile]").textContent;');
  assert.ok(label.includes('图片1'), `the tile is labelled: ${label}`);

  // the picked bytes themselves were also stored on the device
  const stored = await until(() => fake.state.files?.list.find((f) => /^canvas-.+\.png$/.test(f.name)), 'the stored picture');
  assert.deepEqual([stored.mime, stored.size], ['image/png', png(WIDTH, HEIGHT).length]);
});
