import { describe, expect, it } from 'vitest';
import { strFromU8, unzipSync } from 'fflate';
import { appJson, goModule, scaffoldSlug } from './appManifest';
import { scaffoldFiles, scaffoldName, scaffoldZip } from './scaffold';

describe('app.json', () => {
  it.each([
    ['node20', { arch: 'any', run: 'node server.js' }],
    ['python312', { arch: 'any', run: 'python3 app.py' }],
    ['go', { arch: 'amd64', run: './server' }],
  ] as const)('%s', (runtime, expected) => {
    const text = appJson({ slug: 'demo', runtime });
    expect(text).toBe(`${JSON.stringify({ slug: 'demo', version: '0.1.0', runtime, ...expected, port_env: 'PORT', health: '/healthz' }, null, 2)}\n`);
  });

  it('writes values through JSON, whatever they hold', () => {
    expect(JSON.parse(appJson({ slug: 'a"b', runtime: 'node20', run: 'node "x".js', portEnv: 'APP_PORT', version: ' 1.2.3 ' }))).toMatchObject({ slug: 'a"b', run: 'node "x".js', port_env: 'APP_PORT', version: '1.2.3' });
  });

  it.each([
    ['weekly-report', 'weekly-report'],
    ['Weekly', 'my-app'],
    ['a"; rm -rf /', 'my-app'],
    ['', 'my-app'],
  ])('slug of %j is %j', (identifier, slug) => expect(scaffoldSlug(identifier)).toBe(slug));

  it('turns a slug into a Go module path', () => expect(goModule('a b/c.d_e')).toBe('a-b-c.d_e'));
});

describe('scaffold', () => {
  it.each([
    ['node20', ['backend/package.json', 'backend/server.js']],
    ['python312', ['backend/app.py']],
    ['go', ['backend/go.mod', 'backend/main.go']],
  ] as const)('%s files', (runtime, backend) => {
    const files = Object.keys(scaffoldFiles('demo', runtime)).sort();
    expect(files).toEqual(['README.md', 'app.json', ...backend, 'build-package.bat', 'build-package.sh', 'dist/.gitkeep'].sort());
  });

  it('zips one folder with LF shell script marked executable and a CRLF batch file', () => {
    const bytes = scaffoldZip('my-app', 'go');
    expect(scaffoldName('my-app', 'go')).toBe('my-app-go-scaffold.zip');
    const files = unzipSync(bytes);
    expect(Object.keys(files).every((name) => name.startsWith('my-app/'))).toBe(true);
    const sh = strFromU8(files['my-app/build-package.sh']);
    const bat = strFromU8(files['my-app/build-package.bat']);
    expect(sh).not.toContain('\r');
    expect(sh).toContain('echo "编译 Go (linux/$ARCH)…"');
    expect(bat.split('\n').slice(0, -1).every((line) => line.endsWith('\r'))).toBe(true);
    expect(strFromU8(files['my-app/backend/go.mod'])).toBe('module my-app\n\ngo 1.22\n');
    expect(strFromU8(files['my-app/backend/main.go'])).toContain('<h2>my-app 运行中</h2>');
    expect(JSON.parse(strFromU8(files['my-app/app.json'])).slug).toBe('my-app');

    // the executable bit travels in the central directory's external attributes
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const modes: Record<string, number> = {};
    for (let at = 0; at + 46 < bytes.length; at++) {
      if (view.getUint32(at, true) !== 0x02014b50) continue;
      const name = strFromU8(bytes.subarray(at + 46, at + 46 + view.getUint16(at + 28, true)));
      modes[name] = view.getUint32(at + 38, true) >>> 16;
    }
    expect(modes['my-app/build-package.sh'] & 0o777).toBe(0o755);
    expect(modes['my-app/app.json'] & 0o777).toBe(0o644);
  });

  it('names the package after the slug in node', () => {
    const files = scaffoldFiles('demo', 'node20', '1.0.0');
    expect(JSON.parse(files['backend/package.json'].text)).toEqual({ name: 'demo', version: '1.0.0', private: true });
  });
});
