// " 新建项目": choose a kind, fill it in, (apps) upload a package, then submit for review.
import { useState } from 'react';
import { api, markStale } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import type { DevProject } from '../developer/developerRules';
import { errorText } from '../errorText';
import { expertIcon } from '../publishing/expertIcon';
import { hooksWarning, type ExpertPackage } from '../publishing/expertZip';
import { PackageUploader } from '../publishing/PackageUploader';
import { plainButton, primaryButton } from '../ui/buttons';
import { uploadExpertPackage } from './expertPackage';
import { ExpertZipButton } from './ExpertZipButton';
import { mayLeave, useUnsavedGuard } from './useUnsavedGuard';
import { identifierError, nameError, normaliseIdentifier, repositoryError, mcpUrlError, headersError } from './validation';
import { WizardFields } from './WizardFields';
import { emptyWizard, KIND_CARDS, defaultEntry, wizardBody, wizardProblem, wizardSteps, type ProjectKind, type WizardForm } from './wizardRules';

interface Saved {
  id: string | number;
  revision?: number | string;
  latest_version?: string;
}

function ExpertImport({ onRead }: { onRead(files: Map<string, Uint8Array>, fill: Partial<WizardForm>, count: number): void }) {
  const [count, setCount] = useState(0);
  const read = async (expert: ExpertPackage) => {
    setCount(expert.slugCount);
    onRead(
      expert.files,
      { identifier: normaliseIdentifier(expert.baseName), name: expert.name, description: expert.description, systemRole: expert.systemRole, icon: await expertIcon(expert.avatar, expert.emoji) },
      expert.slugCount,
    );
    notices.success('已导入专家包', `校验通过,已填入角色设定与简介,收录 ${expert.slugCount} 个内置技能。选择分类后保存即打包上传完整专家包。${hooksWarning(expert.hooks)}`);
  };
  return (
    <div className="flex flex-col gap-2 rounded-lg border border-dashed border-border p-3" data-testid="wizard-expert">
      <p className="text-xs text-muted-foreground">选择 .zip 专家包（含 agents/ skills/ avatars/ README.md）；解压校验通过后自动填入角色设定、头像、简介，完整专家包随发布上传 OSS。</p>
      <div className="flex items-center gap-3">
        <ExpertZipButton label="选择专家包" busyLabel="校验中" className={plainButton} onExpert={read} />
        {count > 0 && <span className="text-xs text-muted-foreground">{`已收录 ${count} 个内置技能`}</span>}
      </div>
    </div>
  );
}

export function NewProjectWizard({ projects, onClose }: { projects: readonly DevProject[]; onClose(): void }) {
  const [step, setStep] = useState(0);
  const [form, setForm] = useState<WizardForm>(emptyWizard('assistant'));
  const [snapshot, setSnapshot] = useState<WizardForm | null>(null);
  const [mode, setMode] = useState<'manual' | 'expert'>('manual');
  const [expertFiles, setExpertFiles] = useState<Map<string, Uint8Array> | null>(null);
  const [saved, setSaved] = useState<Saved | null>(null);
  const [skillsPackage, setSkillsPackage] = useState<Record<string, unknown> | null>(null);
  const [left, setLeft] = useState<Set<keyof WizardForm>>(new Set());
  const [busy, setBusy] = useState(false);
  const dirty = step > 0 && JSON.stringify(form) !== JSON.stringify(snapshot);
  useUnsavedGuard(dirty, true);
  const steps = wizardSteps(form.kind);
  const others = projects.filter((project) => project.id !== saved?.id);
  const errors = {
    identifier: left.has('identifier') ? identifierError(form.identifier, others.map((p) => p.identifier ?? '')) : null,
    name: left.has('name') ? nameError(form.name, others.map((p) => p.name ?? '')) : null,
    repository: left.has('repository') && (form.kind === 'skill' || form.kind === 'mcp') ? repositoryError(form.repository, form.kind === 'skill') : null,
    url: left.has('url') && form.kind === 'mcp' ? mcpUrlError(form.url) : null,
    headers: left.has('headers') && form.kind === 'mcp' ? headersError(form.headers) : null,
  };

  const choose = (kind: ProjectKind) => {
    // an app's entry follows its identifier until one is typed
    setForm(emptyWizard(kind));
    setStep(1);
  };

  /** Creates the project once, updates it afterwards; answers whether it is saved. */
  const save = async (): Promise<boolean> => {
    setLeft(new Set(['identifier', 'name', 'repository', 'url', 'headers']));
    const problem = wizardProblem(form, others.map((p) => p.identifier ?? ''), others.map((p) => p.name ?? ''));
    if (problem) {
      await dialogs.alert(problem[0], problem[1]);
      return false;
    }
    setBusy(true);
    try {
      const reply = saved
        ? await api.market.dev.updateItem(saved.id, wizardBody(form, saved.revision, skillsPackage))
        : await api.market.dev.createItem(wizardBody(form));
      if (!reply.success) {
        await dialogs.alert(saved ? '保存失败' : '创建失败', reply.message || 'identifier 可能已被占用');
        return false;
      }
      const data = reply.data as Saved | null;
      if (!data?.id) {
        await dialogs.alert(saved ? '保存失败' : '创建失败', '服务端未返回项目数据。');
        return false;
      }
      let current: Saved = data;
      if (expertFiles) {
        try {
          const uploaded = await uploadExpertPackage(current.id, expertFiles, current.revision);
          current = { ...current, ...(uploaded.project as Saved) };
          setSkillsPackage({ ...uploaded.pack });
          setExpertFiles(null);
        } catch (error) {
          setSaved(current);
          await dialogs.alert('技能包上传失败', errorText(error));
          return false;
        }
      }
      setSaved(current);
      setSnapshot(form);
      void markStale('market-dev-items');
      return true;
    } catch (error) {
      await dialogs.alert(saved ? '保存失败' : '创建失败', errorText(error));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const submit = async () => {
    if (!saved) return;
    setBusy(true);
    try {
      const reply = await api.market.dev.submitItem(saved.id, saved.revision);
      if (!reply.success) return void (await dialogs.alert('提交失败', reply.message));
      setSnapshot(form);
      await markStale('market-dev-items');
      onClose();
    } catch (error) {
      await dialogs.alert('提交失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const cancel = async () => {
    if (await mayLeave(dirty, true)) onClose();
  };
  const stepName = steps[step];
  const registered = !!saved?.latest_version && saved.latest_version !== '0.0.0';
  return (
    <div className="flex flex-col gap-4 p-6" data-testid="project-wizard">
      <ol className="flex gap-3 text-sm">
        {steps.map((name, index) => (
          <li key={name} className={index === step ? 'font-semibold text-foreground' : 'text-muted-foreground'}>{`${index + 1}. ${name}`}</li>
        ))}
      </ol>
      {stepName === '选择类型' && (
        <div className="grid max-w-3xl grid-cols-2 gap-3">
          {KIND_CARDS.map((card) => (
            <button key={card.kind} type="button" className="rounded-lg border border-border p-4 text-left hover:bg-accent" onClick={() => choose(card.kind)}>
              <div className="font-medium text-foreground">{card.label}</div>
              <div className="text-xs text-muted-foreground">{card.subtitle}</div>
            </button>
          ))}
        </div>
      )}
      {stepName === '填写信息' && (
        <>
          <h3 className="text-base font-semibold text-foreground">{`基本信息 · ${KIND_CARDS.find((card) => card.kind === form.kind)?.label}`}</h3>
          {form.kind === 'assistant' && (
            <div className="flex gap-2">
              {(['manual', 'expert'] as const).map((value) => (
                <button key={value} type="button" aria-pressed={mode === value} className={mode === value ? primaryButton : plainButton} onClick={() => setMode(value)}>
                  {value === 'manual' ? '手动填写' : '导入专家包'}
                </button>
              ))}
            </div>
          )}
          {form.kind === 'assistant' && mode === 'expert' && (
            <ExpertImport
              onRead={(files, fill) => {
                setExpertFiles(files);
                setForm((shown) => ({ ...shown, ...fill, identifier: saved ? shown.identifier : (fill.identifier ?? shown.identifier) }));
              }}
            />
          )}
          <WizardFields form={form} onChange={setForm} errors={errors} onLeave={(field) => setLeft(new Set([...left, field]))} />
        </>
      )}
      {stepName === '上传包' && saved && (
        <>
          <PackageUploader project={{ id: saved.id, identifier: form.identifier, revision: saved.revision }} onUploaded={(updated) => setSaved({ ...saved, ...(updated as Saved) })} />
          {!registered && <p className="text-xs text-muted-foreground">请先上传并登记应用包，完成后才能提交审核。</p>}
        </>
      )}
      {stepName === '提交审核' && (
        <div className="flex max-w-2xl flex-col gap-2 rounded-lg border border-border p-4 text-sm">
          <p>提交审核后项目进入「审核中」，不可编辑；通常 1-3 个工作日。请确认信息无误。</p>
          <p className="font-semibold text-foreground">确定提交吗？</p>
          <p>{`${form.name} · ${form.identifier}`}</p>
          {form.kind === 'app' && <p>{`Runtime：${form.runtime} · 入口：${form.entry.trim() || defaultEntry(form.identifier)}`}</p>}
        </div>
      )}
      <div className="flex gap-2">
        {step > 0 && stepName !== '提交审核' && (
          <button type="button" className={plainButton} onClick={() => setStep(step - 1)}>
            ← 上一步
          </button>
        )}
        {stepName === '提交审核' && (
          <button type="button" className={plainButton} onClick={() => setStep(1)}>
            返回修改
          </button>
        )}
        <button type="button" className={plainButton} onClick={() => void cancel()}>
          取消
        </button>
        {stepName === '填写信息' && (
          <>
            <button type="button" className={plainButton} disabled={busy} onClick={() => void save().then((ok) => ok && onClose())}>
              保存草稿
            </button>
            <button type="button" className={primaryButton} disabled={busy} onClick={() => void save().then((ok) => ok && setStep(step + 1))}>
              {form.kind === 'app' ? '下一步：上传包 →' : '下一步：提交 →'}
            </button>
          </>
        )}
        {stepName === '上传包' && (
          <button type="button" className={primaryButton} disabled={!registered} onClick={() => setStep(step + 1)}>
            确认提交审核
          </button>
        )}
        {stepName === '提交审核' && (
          <button type="button" className={primaryButton} disabled={busy} onClick={() => void submit()}>
            确认提交审核
          </button>
        )}
      </div>
    </div>
  );
}
