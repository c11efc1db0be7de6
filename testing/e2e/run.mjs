// Runs the browser specs one after another and prints the closing tally CI looks for.
import { Harness } from './harness.mjs';
import { tests as shellTests } from './specs/shell.spec.mjs';
import { tests as liveTests } from './specs/live.spec.mjs';
import { tests as usageTests } from './specs/usage.spec.mjs';
import { tests as accountTests } from './specs/accounts.spec.mjs';
import { tests as looksTests } from './specs/looks.spec.mjs';
import { tests as settingsTests } from './specs/settings.spec.mjs';
import { tests as traceTests } from './specs/traces.spec.mjs';
import { tests as appTests } from './specs/apps.spec.mjs';
import { tests as workplanTests } from './specs/workplan.spec.mjs';
import { tests as miniAppTests } from './specs/miniapps.spec.mjs';
import { tests as knowledgeTests } from './specs/knowledge.spec.mjs';
import { tests as marketTests } from './specs/market.spec.mjs';
import { tests as opsTests } from './specs/ops-support.spec.mjs';
import { tests as appTabTests } from './specs/app-tabs.spec.mjs';
import { tests as canvasTests } from './specs/canvas.spec.mjs';

const TEST_TIMEOUT_MS = 45000;
const all = [
  ...shellTests, ...liveTests, ...usageTests, ...accountTests, ...looksTests, ...settingsTests,
  ...traceTests, ...appTests, ...workplanTests, ...miniAppTests, ...knowledgeTests, ...marketTests,
  ...opsTests, ...appTabTests, ...canvasTests,
];
const only = process.env.E2E_ONLY;
const selected = only ? all.filter((t) => t.name.includes(only)) : all;

function withTimeout(promise, ms) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms`)), ms))),
  ]).finally(() => clearTimeout(timer));
}

let passed = 0;
let failed = 0;
let harness;
try {
  harness = await Harness.start();
  for (const test of selected) {
    const started = Date.now();
    let failure = null;
    try {
      await withTimeout(test.run(harness), TEST_TIMEOUT_MS);
    } catch (error) {
      failure = error;
    }
    const violations = await harness.endTest().catch((error) => [{ cleanup: String(error) }]);
    if (!failure && violations.length) failure = new Error(`policy violations: ${JSON.stringify(violations)}`);
    const ms = Date.now() - started;
    if (failure) {
      failed += 1;
      console.log(`not ok - ${test.name} (${ms} ms)\n  ${String(failure.stack ?? failure).split('\n').join('\n  ')}`);
    } else {
      passed += 1;
      console.log(`ok - ${test.name} (${ms} ms)`);
    }
  }
} catch (error) {
  failed += 1;
  console.log(`not ok - harness: ${error.stack ?? error}`);
} finally {
  await harness?.stop().catch(() => undefined);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
