// Every plug-in command the configuration grants to main reaches a handler in the real pollux:
// none answers "not found". Commands of menu and tray answer why they are not supported.
// Calls that would act on a window name one that does not exist, so nothing closes or moves.
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { INVOKE_IN_PAGE as invokeInPage, privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
const here = path.dirname(fileURLToPath(import.meta.url));
let driver, home;

// The plug-in commands granted to local pages, read from the configuration's grant table.
function grantedPluginCommands() {
  const source = readFileSync(path.join(here, '../../config/src/grants.cpp'), 'utf8');
  const table = source.slice(source.indexOf('kLocalPluginCommands[]'), source.indexOf('};', source.indexOf('kLocalPluginCommands[]')));
  const commands = [];
  for (const [, plugin, list] of table.matchAll(/\{"([a-z-]+)",\s*\{([^}]*)\}\}/g)) {
    for (const [, command] of list.matchAll(/"([a-z_]+)"/g)) commands.push(`plugin:${plugin}|${command}`);
  }
  return commands;
}

function argsFor(command) {
  const [plugin, name] = command.slice('plugin:'.length).split('|');
  const global = name === 'get_all_windows' || name === 'get_all_webviews';
  return (plugin === 'window' || plugin === 'webview') && !global ? { label: 'no-such-window' } : {};
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  let env;
  // The update check may only ever reach a closed loopback port.
  ({ home, env } = privateHome('pollux-granted-', { https_proxy: 'http://127.0.0.1:9', HTTPS_PROXY: 'http://127.0.0.1:9' }));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('the grant table names the plug-in commands of every row', () => {
  const plugins = new Set(grantedPluginCommands().map((c) => c.split('|')[0]));
  for (const p of ['app', 'clipboard-manager', 'dialog', 'event', 'fs', 'image', 'menu', 'notification', 'opener',
                   'path', 'resources', 'tray', 'updater', 'webview', 'window']) {
    assert.ok(plugins.has(`plugin:${p}`), p);
  }
});

test('no granted plug-in command answers "not found"', { timeout: 120000 }, async () => {
  const unanswered = [];
  for (const command of grantedPluginCommands()) {
    const r = await driver.executeAsync(invokeInPage, [command, argsFor(command)]);
    const text = typeof r.err === 'string' ? r.err : '';
    if (text.endsWith(' not found') && text.startsWith('Command ')) unanswered.push(command);
    if (text.includes('not allowed by ACL')) unanswered.push(`${command} (refused by the authority)`);
    const plugin = command.slice('plugin:'.length).split('|')[0];
    if (plugin === 'menu' || plugin === 'tray') assert.match(text, new RegExp(`^Command ${command.replace('|', '\\|')} is not supported: `));
  }
  assert.deepEqual(unanswered, []);
});

test('window and web view queries describe the calling window', async () => {
  const ask = async (command) => (await driver.executeAsync(invokeInPage, [command, {}])).ok;
  assert.equal(await ask('plugin:window|is_visible'), true);
  assert.equal(await ask('plugin:window|is_resizable'), true);
  assert.equal(await ask('plugin:window|is_fullscreen'), false);
  assert.equal(await ask('plugin:window|is_decorated'), false);  // start-up turns them off
  assert.equal(typeof (await ask('plugin:window|title')), 'string');
  assert.ok((await ask('plugin:window|get_all_windows')).includes('main'));
  const size = await ask('plugin:webview|webview_size');
  assert.deepEqual(size, await ask('plugin:window|inner_size'));
  assert.ok(size.width > 0 && size.height > 0);
  assert.ok((await ask('plugin:window|available_monitors')).length >= 1);
});

test('path commands answer path texts', async () => {
  const ask = async (command, args) => driver.executeAsync(invokeInPage, [command, args]);
  assert.deepEqual(await ask('plugin:path|join', { paths: ['/a', 'b/../c', 'd.txt'] }), { ok: '/a/c/d.txt' });
  assert.deepEqual(await ask('plugin:path|basename', { path: '/a/c/d.txt', ext: 'txt' }), { ok: 'd' });
  assert.deepEqual(await ask('plugin:path|resolve_directory', { directory: 21, path: 'x' }), { ok: `${home}/x` });
});
