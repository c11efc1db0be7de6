// App folders for the build tests, and a run of qm with the stub toolchain first on PATH.
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { runQm } from './qm.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const stubBin = path.join(here, '..', 'stubs', 'bin');
export const zigBin = path.join(here, '..', 'stubs', 'zig-bin');

// Writes the files (relative path -> text) below dir, creating folders.
export async function writeTree(dir, files) {
  for (const [rel, text] of Object.entries(files)) {
    const file = path.join(dir, rel);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, text);
  }
}

export function appmgrJson(fields) {
  return JSON.stringify({ slug: 'demo', version: '0.1.0', runtime: 'go', arch: 'arm64', run: './server', ...fields });
}

// Runs qm in `cwd` with the stubs (and zig when asked) first on PATH and a private TMPDIR.
export async function runWithStubs(home, args, { cwd, zig = false, env = {} } = {}) {
  const tmp = path.join(home, 'tmp');
  await mkdir(tmp, { recursive: true });
  const PATH = [stubBin, ...(zig ? [zigBin] : []), process.env.PATH].join(':');
  const r = await runQm(args, { home, cwd, env: { PATH, TMPDIR: tmp, QM_STUB_LOG: path.join(home, 'stub.log'), ...env } });
  const leftovers = (await readdir(tmp)).filter((n) => n.startsWith('qm-pkg-'));
  return { ...r, leftovers };
}

export async function stubLog(home) {
  return readFile(path.join(home, 'stub.log'), 'utf8').catch(() => '');
}
