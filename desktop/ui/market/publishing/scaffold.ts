// The starter project as a zip: one folder named after the slug.
import { strToU8, zipSync, type Zippable } from 'fflate';
import { appJson, goModule, type Runtime } from './appManifest';
import { buildBatch, buildScript, GO_SERVER, NODE_SERVER, PYTHON_SERVER, readme } from './scaffoldTemplates';

export interface ScaffoldFile {
  text: string;
  executable?: boolean;
}

const withSlug = (template: string, slug: string) => template.replaceAll('__SLUG__', slug);

function backend(slug: string, runtime: Runtime, version: string): Record<string, ScaffoldFile> {
  if (runtime === 'node20')
    return {
      'backend/server.js': { text: withSlug(NODE_SERVER, slug) },
      'backend/package.json': { text: `${JSON.stringify({ name: slug, version, private: true }, null, 2)}\n` },
    };
  if (runtime === 'python312') return { 'backend/app.py': { text: withSlug(PYTHON_SERVER, slug) } };
  return {
    'backend/main.go': { text: withSlug(GO_SERVER, slug) },
    'backend/go.mod': { text: `module ${goModule(slug)}\n\ngo 1.22\n` },
  };
}

/** The files under `<slug>/`, by path. */
export function scaffoldFiles(slug: string, runtime: Runtime, version = '0.1.0'): Record<string, ScaffoldFile> {
  return {
    'app.json': { text: appJson({ slug, version, runtime }) },
    ...backend(slug, runtime, version.trim() || '0.1.0'),
    'build-package.sh': { text: buildScript(runtime), executable: true },
    'build-package.bat': { text: buildBatch(runtime) },
    'dist/.gitkeep': { text: '' },
    'README.md': { text: readme(slug, runtime) },
  };
}

export const scaffoldName = (slug: string, runtime: Runtime) => `${slug}-${runtime}-scaffold.zip`;

// unix "made by", with the file mode in the high half of the external attributes
const UNIX = 3;
const mode = (executable: boolean) => ((executable ? 0o100755 : 0o100644) << 16) >>> 0;

export function scaffoldZip(slug: string, runtime: Runtime, version?: string): Uint8Array {
  const entries: Zippable = {};
  for (const [path, file] of Object.entries(scaffoldFiles(slug, runtime, version))) {
    entries[`${slug}/${path}`] = [strToU8(file.text), { level: 6, os: UNIX, attrs: mode(file.executable === true) }];
  }
  return zipSync(entries);
}
