// Artifacts in the real pollux: the artifact page built by the app's own bundle runs an html
// artifact's inline script in a runner frame of the main window, and that frame reaches nothing of
// the app; the mermaid and React pages draw with their inlined libraries.
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { privateHome, startPollux } from './webdriver.mjs';

const binary = process.env.POLLUX_BINARY;
let driver, home;

// the interface's own TypeScript compiler turns the bundle's source into the text the app sends
const ts = createRequire(new URL('../../ui/package.json', import.meta.url))('typescript');

/** The app's artifact bundle (`startArtifact`) as the runner receives it. */
async function artifactBundle() {
  const source = readFileSync(new URL('../../ui/chat/artifacts/artifactBundle.ts', import.meta.url), 'utf8');
  const { outputText } = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 } });
  const module = await import(`data:text/javascript;base64,${Buffer.from(outputText).toString('base64')}`);
  return `export const start = ${module.startArtifact.toString()};\n`;
}

// The page's inline script reports what it can reach to the app page.
const ARTIFACT_HTML = `<p>artifact</p><script>
  var out = { type: 'artifact.probe', bridge: typeof window.__POLLUX_BRIDGE__, webkit: typeof window.webkit };
  try { out.storage = String(localStorage.length); } catch (e) { out.storage = 'refused'; }
  try { out.top = String(top.location.href); } catch (e) { out.top = 'refused'; }
  try { top.dispatchEvent(new Event('x')); out.topEvents = 'reached'; } catch (e) { out.topEvents = 'refused'; }
  parent.postMessage(out, '*');
</script>`;

// The app side, as runnerFrame.ts speaks it, with the artifact frame's flags.
const SHOW_ARTIFACT = `function (done, code, html, page, language) {
  var frame = document.createElement('iframe');
  frame.setAttribute('data-artifact', language || 'html');
  frame.setAttribute('sandbox', 'allow-scripts allow-pointer-lock allow-modals allow-popups');
  frame.setAttribute('referrerpolicy', 'no-referrer');
  frame.src = 'pollux://runner/runner/' + (page || 'index') + '.html';
  var channel = new MessageChannel();
  window.addEventListener('message', function onMessage(e) {
    if (e.source !== frame.contentWindow || !e.data) return;
    if (e.data.type === 'artifact.probe') { window.removeEventListener('message', onMessage); return done(e.data); }
    if (e.data.type !== 'runner.ready') return;
    frame.contentWindow.postMessage({ type: 'port' }, '*', [channel.port2]);
    channel.port1.onmessage = function (m) {
      if (m.data.type === 'runner.loaded') {
        channel.port1.postMessage({ type: 'artifact', language: language || 'html', code: html });
        if (language) done({ shown: language });
      }
      if (m.data.type === 'runner.failed') done({ failed: m.data.message });
    };
    channel.port1.postMessage({ type: 'bundle', code: code });
  });
  document.body.appendChild(frame);
}`;

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  let env;
  ({ home, env } = privateHome('pollux-artifact-'));
  driver = await startPollux(binary, env);
});

after(async () => {
  await driver?.stop();
  if (home) rmSync(home, { recursive: true, force: true });
});

test('an html artifact runs its inline script in the runner frame, apart from the app', { timeout: 40000 }, async () => {
  const r = await driver.executeAsync(SHOW_ARTIFACT, [await artifactBundle(), ARTIFACT_HTML]);
  assert.deepEqual(r, { type: 'artifact.probe', bridge: 'undefined', webkit: 'undefined', storage: 'refused', top: 'refused', topEvents: 'refused' });
});

/** The text of a runner frame's page once `ready` holds for it (checked inside the frame). */
async function frameText(language, ready) {
  const frame = await driver.findElement(`iframe[data-artifact="${language}"]`);
  await driver.switchToFrame(frame);
  try {
    const deadline = Date.now() + 20000;
    for (;;) {
      const text = await driver.execute(`return (${ready})() ? document.body.innerText : null;`);
      if (text !== null) return text;
      assert.ok(Date.now() < deadline, `the ${language} artifact did not draw`);
      await driver.executeAsync('function (done) { requestAnimationFrame(function () { done(); }); }');
    }
  } finally {
    await driver.switchToFrame(null);
  }
}

test('mermaid and React artifacts draw with the libraries inlined in their runner pages', { timeout: 60000 }, async () => {
  const bundle = await artifactBundle();
  assert.deepEqual(await driver.executeAsync(SHOW_ARTIFACT, [bundle, 'graph TD\n  A[起点] --> B[终点]', 'mermaid', 'mermaid']), { shown: 'mermaid' });
  assert.match(await frameText('mermaid', '() => !!document.querySelector("svg")'), /起点[\s\S]*终点/);
  const component = 'export default function App(): JSX.Element { return <b>组件 {[1, 2].map((n: number) => n * 2).join(",")}</b>; }';
  assert.deepEqual(await driver.executeAsync(SHOW_ARTIFACT, [bundle, component, 'react', 'tsx']), { shown: 'tsx' });
  assert.equal(await frameText('tsx', '() => !!document.querySelector("b")'), '组件 2,4');
});

test('the app host does not serve the runner page', async () => {
  // the app host may answer with its own entry page, never with the runner's bootstrap
  const body = await driver.executeAsync('function (done) { fetch("pollux://localhost/runner/index.html").then(function (r) { return r.text(); }).then(done, function () { done("refused"); }); }', []);
  assert.doesNotMatch(String(body), /runner\.ready/);
});
