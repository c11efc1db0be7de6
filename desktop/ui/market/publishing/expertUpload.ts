// Uploading an imported expert package: zipped again from its kept files, hashed once, put in storage
// and registered on the project.
import { zipSync, type Zippable } from 'fflate';
import type { MarketAnswer } from './packageUpload';
import type { SignedUpload } from './ossUpload';

export interface ExpertDeps {
  hash(file: Blob): Promise<string>;
  uploadUrl(): Promise<MarketAnswer>;
  put(file: Blob, target: SignedUpload, fallbackType: string, onProgress: (percent: number) => void): Promise<void>;
  register(record: Record<string, unknown>, revision: number | string | undefined): Promise<MarketAnswer>;
}

export interface SkillsPackage {
  package_url: string;
  sha256: string;
  size: number;
}

/** Only the kept files, deflated at level 6. */
export function rezipExpert(files: Map<string, Uint8Array>): Uint8Array {
  const entries: Zippable = {};
  for (const [path, bytes] of files) entries[path] = [bytes, { level: 6 }];
  return zipSync(entries);
}

/** Answers the registered package and the updated project (whose revision the next call sends). */
export async function uploadExpert(files: Map<string, Uint8Array>, revision: number | string | undefined, deps: ExpertDeps): Promise<{ pack: SkillsPackage; project: unknown }> {
  const zip = new Blob([rezipExpert(files) as BlobPart], { type: 'application/zip' });
  const sha256 = await deps.hash(zip);
  const signed = await deps.uploadUrl();
  const target = (signed.data ?? {}) as Partial<SignedUpload>;
  if (!signed.success || !target.upload_url || !target.object_url) throw new Error(signed.message || '获取上传地址失败');
  await deps.put(zip, target as SignedUpload, 'application/zip', () => undefined);
  const pack = { package_url: target.object_url, sha256, size: zip.size };
  const registered = await deps.register(pack, revision);
  if (!registered.success) throw new Error(registered.message || '登记技能包失败');
  return { pack, project: registered.data };
}
