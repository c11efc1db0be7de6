// "重新导入专家包" in the editor: read the package, upload it whole, and write its persona and package
// into the payload text; "保存修改" then keeps them.
import { useRef, useState } from 'react';
import { api } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { sha256Hex } from '../../shared/sha256';
import { errorText } from '../errorText';
import { expertIcon } from '../publishing/expertIcon';
import { hooksWarning, readExpertZip } from '../publishing/expertZip';
import { uploadExpert } from '../publishing/expertUpload';
import { putToStorage } from '../publishing/ossUpload';
import type { MarketAnswer } from '../publishing/packageUpload';
import { plainButton } from '../ui/buttons';

export interface ReimportResult {
  name: string;
  description: string;
  icon: string;
  systemRole: string;
  skillsPackage: { package_url: string; sha256: string; size: number };
  project: unknown;
}

interface ReimportProps {
  projectId: string | number;
  revision: number | string | undefined;
  onImported(result: ReimportResult): void;
}

export function ExpertReimport({ projectId, revision, onImported }: ReimportProps) {
  const picker = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const importFile = async (file: File) => {
    setBusy(true);
    try {
      const read = readExpertZip(file.name, new Uint8Array(await file.arrayBuffer()));
      if (!read.ok) return void (await dialogs.alert('导入失败', read.message));
      const expert = read.value;
      const uploaded = await uploadExpert(expert.files, revision, {
        hash: sha256Hex,
        uploadUrl: () => api.market.dev.expertUploadURL(projectId) as Promise<MarketAnswer>,
        put: putToStorage,
        register: (record, fresh) => api.market.dev.setExpertSkillsPackage(projectId, record, fresh) as Promise<MarketAnswer>,
      });
      onImported({
        name: expert.name,
        description: expert.description,
        icon: await expertIcon(expert.avatar, expert.emoji),
        systemRole: expert.systemRole,
        skillsPackage: uploaded.pack,
        project: uploaded.project,
      });
      notices.success(
        '已导入并上传',
        `完整专家包已上传 OSS（${expert.slugCount} 个内置技能),角色设定与 skills_package 已写入 payload。点「保存修改」持久化。${hooksWarning(expert.hooks)}`,
      );
    } catch (error) {
      await dialogs.alert('导入失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-border p-4" data-testid="expert-reimport">
      <p className="text-xs text-muted-foreground">选择 .zip 专家包重新导入：校验后回填头像/角色设定、上传完整专家包到 OSS 并写入 payload，点「保存修改」生效。</p>
      <button type="button" className={`${plainButton} self-start`} disabled={busy} onClick={() => picker.current?.click()}>
        {busy ? '解压上传中…' : '重新导入专家包'}
      </button>
      <input
        ref={picker}
        type="file"
        hidden
        accept=".zip,application/zip"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void importFile(file);
        }}
      />
    </section>
  );
}
