// The app description file and the start command of each runtime.
import { identifierFormatError } from '../projects/validation';

export type Runtime = 'node20' | 'python312' | 'go';

export const RUNTIMES: readonly { value: Runtime; label: string; run: string }[] = [
  { value: 'node20', label: 'Node.js 20', run: 'node server.js' },
  { value: 'python312', label: 'Python 3.12', run: 'python3 app.py' },
  { value: 'go', label: 'Go（静态二进制）', run: './server' },
];

export const startCommand = (runtime: Runtime): string => RUNTIMES.find((entry) => entry.value === runtime)!.run;

export interface AppManifestInput {
  slug: string;
  version?: string;
  runtime: Runtime;
  run?: string;
  portEnv?: string;
}

/** `app.json`, two-space JSON. */
export function appJson(input: AppManifestInput): string {
  const manifest = {
    slug: input.slug,
    version: input.version?.trim() || '0.1.0',
    runtime: input.runtime,
    arch: input.runtime === 'go' ? 'amd64' : 'any',
    run: input.run?.trim() || startCommand(input.runtime),
    port_env: input.portEnv?.trim() || 'PORT',
    health: '/healthz',
  };
  return `${JSON.stringify(manifest, null, 2)}\n`;
}

/** The slug written into code and file names: the identifier when well formed, else "my-app". */
export const scaffoldSlug = (identifier: string): string => (identifierFormatError(identifier.trim()) === null ? identifier.trim() : 'my-app');

/** A Go module path from the slug: anything outside letters, digits, ".", "_" and "-" becomes "-". */
export const goModule = (slug: string): string => slug.replace(/[^A-Za-z0-9._-]/g, '-');
