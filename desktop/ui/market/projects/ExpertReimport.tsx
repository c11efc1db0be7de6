// "重新导入专家包" in the editor: read the package, upload it whole, and write its persona and package
// into the payload text; "保存修改" then keeps them.
import { notices } from '../../shell/state';
import { expertIcon } from '../publishing/expertIcon';
import { hooksWarning, type ExpertPackage } from '../publishing/expertZip';
import { plainButton } from '../ui/buttons';
import { uploadExpertPackage } from './expertPackage';
import { ExpertZipButton } from './ExpertZipButton';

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
  const importExpert = async (expert: ExpertPackage) => {
    const uploaded = await uploadExpertPackage(projectId, expert.files, revision);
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
  };
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-border p-4" data-testid="expert-reimport">
      <p className="text-xs text-muted-foreground">选择 .zip 专家包重新导入：校验后回填头像/角色设定、上传完整专家包到 OSS 并写入 payload，点「保存修改」生效。</p>
      <ExpertZipButton label="重新导入专家包" busyLabel="解压上传中…" className={`${plainButton} self-start`} onExpert={importExpert} />
    </section>
  );
}
