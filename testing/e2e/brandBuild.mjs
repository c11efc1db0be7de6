// The interface as another brand would ship it. The brand code is fixed when the interface is
// built, so a test of another brand's looks needs a build of its own; it goes to a temporary folder.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const UI_DIR = fileURLToPath(new URL('../../desktop/ui', import.meta.url));

/** Builds the interface with `code` as its brand code into a new temporary folder; returns the folder. */
export function buildForBrand(code) {
  const dir = mkdtempSync(join(tmpdir(), `quillmar-ui-${code}-`));
  const started = Date.now();
  try {
    execFileSync('npx', ['--no-install', 'vite', 'build', '--outDir', dir, '--emptyOutDir', '--logLevel', 'error'], {
      cwd: UI_DIR,
      env: { ...process.env, VITE_QM_BRAND_CODE: code },
      stdio: ['ignore', 'ignore', 'inherit'],
    });
  } catch (error) {
    rmSync(dir, { recursive: true, force: true });
    throw error;
  }
  console.log(`# interface for brand ${code} built in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  return dir;
}
