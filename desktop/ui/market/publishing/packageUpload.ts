// Registering an app package: hash it once, get a signed address, put it in storage, record the version.
import type { SignedUpload } from './ossUpload';

export type UploadStep = '读取并校验包…' | '获取上传地址…' | '直传 OSS…' | '登记版本…';

export interface MarketAnswer {
  success: boolean;
  message: string;
  data: unknown;
}

export interface PackageDeps {
  hash(file: Blob): Promise<string>;
  uploadUrl(record: Record<string, unknown>): Promise<MarketAnswer>;
  put(file: Blob, target: SignedUpload, fallbackType: string, onProgress: (percent: number) => void): Promise<void>;
  addVersion(record: Record<string, unknown>, revision: number | string | undefined): Promise<MarketAnswer>;
  onStep(step: UploadStep, percent?: number): void;
}

export interface PackageInput {
  file: File;
  version: string;
  arch: string;
  revision: number | string | undefined;
}

function signed(answer: MarketAnswer): SignedUpload {
  const data = (answer.data ?? {}) as Partial<SignedUpload>;
  if (!answer.success || !data.upload_url || !data.object_url) throw new Error(answer.message || '获取上传地址失败');
  return data as SignedUpload;
}

/** Answers the updated project the market returns, so the next call sends the fresh revision. */
export async function uploadPackage(input: PackageInput, deps: PackageDeps): Promise<unknown> {
  deps.onStep('读取并校验包…');
  const sha256 = await deps.hash(input.file);
  deps.onStep('获取上传地址…');
  const contentType = input.file.type || 'application/gzip';
  const target = signed(await deps.uploadUrl({ version: input.version, arch: input.arch, content_type: contentType }));
  deps.onStep('直传 OSS…', 0);
  await deps.put(input.file, target, contentType, (percent) => deps.onStep('直传 OSS…', percent));
  deps.onStep('登记版本…');
  const registered = await deps.addVersion(
    { version: input.version, arch: input.arch, package_url: target.object_url, sha256, size: input.file.size },
    input.revision,
  );
  if (!registered.success) throw new Error(registered.message || '登记版本失败');
  return registered.data;
}

/** Dropped packages are named after the last segment of their path. */
export const droppedName = (path: string): string => path.split(/[\\/]/).filter(Boolean).at(-1) || 'app.tar.gz';

export const isPackageName = (name: string): boolean => /\.(tar\.gz|tgz|gz)$/i.test(name);
