import { describe, expect, it } from 'vitest';
import { droppedName, isPackageName, uploadPackage, type PackageDeps } from './packageUpload';

function deps(over: Partial<PackageDeps> = {}) {
  const steps: string[] = [];
  const calls: unknown[][] = [];
  const base: PackageDeps = {
    hash: async () => 'ab'.repeat(32),
    uploadUrl: async (record) => (calls.push(['url', record]), { success: true, message: '', data: { upload_url: 'https://oss.test/put', content_type: 'application/x-gzip', object_url: 'https://oss.test/o' } }),
    put: async (_file, target, type, progress) => {
      calls.push(['put', target.content_type, type]);
      progress(50);
      progress(100);
    },
    addVersion: async (record, revision) => (calls.push(['add', record, revision]), { success: true, message: '', data: { id: 8, revision: 4 } }),
    onStep: (step, percent) => steps.push(percent === undefined ? step : `${step}${percent}`),
    ...over,
  };
  return { steps, calls, deps: base };
}

const file = new File([new Uint8Array(10)], 'pkg.tar.gz', { type: '' });

describe('package upload', () => {
  it('hashes, signs, puts and registers with the same checksum, answering the updated project', async () => {
    const run = deps();
    expect(await uploadPackage({ file, version: '0.1.0', arch: 'any', revision: 3 }, run.deps)).toEqual({ id: 8, revision: 4 });
    expect(run.steps).toEqual(['读取并校验包…', '获取上传地址…', '直传 OSS…0', '直传 OSS…50', '直传 OSS…100', '登记版本…']);
    expect(run.calls).toEqual([
      ['url', { version: '0.1.0', arch: 'any', content_type: 'application/gzip' }],
      ['put', 'application/x-gzip', 'application/gzip'],
      ['add', { version: '0.1.0', arch: 'any', package_url: 'https://oss.test/o', sha256: 'ab'.repeat(32), size: 10 }, 3],
    ]);
  });

  it('a refused registration raises its message, else the default text', async () => {
    const refused = deps({ addVersion: async () => ({ success: false, message: '', data: null }) });
    await expect(uploadPackage({ file, version: '0.1.0', arch: 'any', revision: 3 }, refused.deps)).rejects.toThrow('登记版本失败');
  });

  it('a failed put registers nothing', async () => {
    const failed = deps({ put: async () => Promise.reject(new Error('上传 OSS 失败：HTTP 403')) });
    await expect(uploadPackage({ file, version: '0.1.0', arch: 'any', revision: 3 }, failed.deps)).rejects.toThrow('上传 OSS 失败：HTTP 403');
    expect(failed.calls.some(([name]) => name === 'add')).toBe(false);
  });

  it.each([
    ['/home/u/build/dist/pkg.tar.gz', 'pkg.tar.gz'],
    ['C:\\\\dist\\\\app.tgz', 'app.tgz'],
    ['', 'app.tar.gz'],
  ])('a dropped %j is named %j', (path, name) => expect(droppedName(path)).toBe(name));

  it.each([
    ['a.tar.gz', true],
    ['a.TGZ', true],
    ['a.gz', true],
    ['a.zip', false],
  ])('%s is a package: %s', (name, ok) => expect(isPackageName(name)).toBe(ok));
});
