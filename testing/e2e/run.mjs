// Runs the browser specs one after another and prints the closing tally CI looks for.
import { Harness } from './harness.mjs';
import { readdirSync } from 'node:fs';

// Every file in specs/ that ends in .spec.mjs, in name order; each exports its `tests`.
const specDir = new URL('./specs/', import.meta.url);
const specFiles = readdirSync(specDir).filter((name) => name.endsWith('.spec.mjs')).sort();
const specs = await Promise.all(specFiles.map((name) => import(new URL(name, specDir).href)));

const TEST_TIMEOUT_MS = 45000;
const all = specs.flatMap((spec) => spec.tests);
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
  // a test naming another brand code gets that brand's own build, made once for the run
  harness = await Harness.start({ brands: [...new Set(selected.map((t) => t.brand).filter(Boolean))] });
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
