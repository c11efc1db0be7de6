// Runs the built qm as a child process with a private HOME and no proxy settings.
import { spawn } from 'node:child_process';
import { rmSync } from 'node:fs';
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const qmBin = process.env.QM_BIN;
if (!qmBin) throw new Error('QM_BIN must name the built qm binary');

const madeDirs = [];
process.on('exit', () => {
  for (const dir of madeDirs) rmSync(dir, { recursive: true, force: true });
});

// A new folder in the system temporary folder, removed when the test process ends.
export async function tempDir(prefix = 'qm-e2e-') {
  const dir = await mkdtemp(path.join(tmpdir(), prefix));
  madeDirs.push(dir);
  return dir;
}

// Resolves with { status, stdout, stderr }; the child's stdin gets `stdin` and is closed.
export function runQm(args, { home, cwd, stdin = '', env = {} } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(qmBin, args, {
      cwd: cwd ?? home,
      env: { PATH: process.env.PATH, HOME: home, TMPDIR: home, LC_ALL: 'C', TZ: 'UTC', ...env },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    const out = [];
    const err = [];
    child.stdout.on('data', (c) => out.push(c));
    child.stderr.on('data', (c) => err.push(c));
    child.on('error', reject);
    child.on('close', (status) =>
      resolve({ status, stdout: Buffer.concat(out).toString('utf8'), stderr: Buffer.concat(err).toString('utf8') }),
    );
    child.stdin.end(stdin);
  });
}

export function configPath(home) {
  return path.join(home, '.quillmar', 'config.json');
}

export async function readConfig(home) {
  return JSON.parse(await readFile(configPath(home), 'utf8'));
}

// The value of a header in a logged request, by case-insensitive name; undefined when absent.
export function header(request, name) {
  const found = request.headers.filter(([k]) => k.toLowerCase() === name.toLowerCase());
  return found.length ? found.at(-1)[1] : undefined;
}
