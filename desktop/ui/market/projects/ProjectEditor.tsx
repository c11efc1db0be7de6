// "编辑项目": an existing project's fields and payload, its submission, and for apps the package upload
// and charge items.
import { useState } from 'react';
import { api, markStale } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { ASSISTANT_CATEGORIES } from '../community/installed';
import { can, type DevProject } from '../developer/developerRules';
import { errorText } from '../errorText';
import { ChargeItems } from '../publishing/ChargeItems';
import { PackageUploader } from '../publishing/PackageUploader';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import { ExpertReimport } from './ExpertReimport';
import { AVATAR_LABEL, IconField } from './IconField';
import { editorBody, formOf, isDirty, mergeIntoPayload, parsePayload, type ProjectForm, type ProjectRecord } from './projectBody';
import { mayLeave, useUnsavedGuard } from './useUnsavedGuard';
import { headersError, mcpUrlError, nameError, repositoryError } from './validation';

type EditedProject = ProjectRecord & DevProject;

/** The first failing check as an alert title and text, or null. */
function saveProblem(form: ProjectForm, takenNames: readonly string[]): [string, string] | null {
  const name = nameError(form.name, takenNames);
  if (name) return ['保存失败', name];
  if (form.kind === 'assistant' && !ASSISTANT_CATEGORIES.includes(form.category as never)) return ['请选择分类', '创建助理时必须选择一个分类。'];
  if (form.kind === 'skill' && !form.homepage.trim()) return ['请填写 Git 开源仓库地址', 'Skill 必须从 Git 开源仓库抓取，请填写 GitHub / Gitee 仓库地址。'];
  const repository = form.kind === 'skill' || form.kind === 'mcp' ? repositoryError(form.homepage, form.kind === 'skill') : null;
  if (repository) return ['Git 仓库地址无效', repository];
  const payload = parsePayload(form.payload);
  if (form.kind !== 'skill' && !payload) return ['payload 格式错误', 'payload 必须是合法 JSON。'];
  if (form.kind === 'mcp' && payload) {
    const url = mcpUrlError(typeof payload.url === 'string' ? payload.url : '');
    if (url) return ['服务端 URL 无效', url];
    const headers = typeof payload.headers === 'string' ? headersError(payload.headers) : null;
    if (headers) return ['Headers 格式错误', headers];
  }
  return null;
}

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm text-foreground">
      {label}
      {children}
    </label>
  );
}

interface EditorProps {
  project: EditedProject;
  others: readonly DevProject[];
  onBack(): void;
}

export function ProjectEditor({ project: initial, others, onBack }: EditorProps) {
  const [project, setProject] = useState(initial);
  const [form, setForm] = useState(() => formOf(initial));
  const [snapshot, setSnapshot] = useState(form);
  const [busy, setBusy] = useState(false);
  const dirty = isDirty(form, snapshot);
  useUnsavedGuard(dirty, false);
  const set = (key: keyof ProjectForm) => (event: { target: { value: string } }) => setForm({ ...form, [key]: event.target.value });
  const takenNames = others.filter((other) => other.id !== project.id).map((other) => other.name ?? '');
  // a save, submission or upload answers the updated project: its revision (and an upload's versions
  // in the payload) must be what the next call builds on
  const adopt = (updated: unknown) => {
    void markStale('market-dev-items');
    if (!updated || typeof updated !== 'object') return;
    const next = { ...project, ...(updated as EditedProject) };
    setProject(next);
    if ((updated as EditedProject).payload === undefined) return;
    const payload = formOf(next).payload;
    setForm((shown) => (shown.payload === snapshot.payload ? { ...shown, payload } : shown));
    setSnapshot((shown) => ({ ...shown, payload }));
  };

  const save = async () => {
    const problem = saveProblem(form, takenNames);
    if (problem) return void dialogs.alert(problem[0], problem[1]);
    setBusy(true);
    try {
      const reply = await api.market.dev.updateItem(project.id, editorBody(form, parsePayload(form.payload) ?? {}, project.revision));
      if (!reply.success) return void (await dialogs.alert('保存失败', reply.message || 'identifier 可能已被占用。'));
      setSnapshot(form);
      adopt(reply.data);
      notices.success('已保存');
    } catch (error) {
      await dialogs.alert('保存失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const submit = async () => {
    try {
      const reply = await api.market.dev.submitItem(project.id, project.revision);
      if (!reply.success) return void (await dialogs.alert('提交失败', reply.message));
      adopt(reply.data);
    } catch (error) {
      await dialogs.alert('提交失败', errorText(error));
    }
  };

  const back = async () => {
    if (await mayLeave(dirty, false)) onBack();
  };
  const submittable = [0, 3, 4].includes(project.status ?? -1) && can(project, 'can_submit_review');
  return (
    <div className="flex flex-col gap-4 p-6" data-testid="project-editor">
      <button type="button" className="self-start text-sm text-muted-foreground hover:text-foreground" onClick={() => void back()}>
        {`← 我的项目 / ${project.name ?? ''}`}
      </button>
      <h2 className="text-lg font-semibold text-foreground">编辑项目</h2>
      <div className="grid max-w-3xl grid-cols-2 gap-3">
        <Field label="identifier">
          <input className={fieldClass} value={form.identifier} readOnly />
        </Field>
        <Field label="名称">
          <input className={fieldClass} value={form.name} onChange={set('name')} />
        </Field>
        <Field label="简介（可选）">
          <input className={fieldClass} value={form.description} onChange={set('description')} />
        </Field>
        <Field label={form.kind === 'assistant' ? AVATAR_LABEL : '图标'}>
          <IconField kind={form.kind} what={form.kind === 'assistant' ? '头像' : '图标'} value={form.icon} onChange={(icon) => setForm({ ...form, icon })} />
        </Field>
        {form.kind === 'assistant' && (
          <Field label="选择分类">
            <select className={fieldClass} value={form.category} onChange={set('category')}>
              <option value="">请选择分类</option>
              {ASSISTANT_CATEGORIES.map((category) => (
                <option key={category}>{category}</option>
              ))}
            </select>
          </Field>
        )}
        {(form.kind === 'skill' || form.kind === 'mcp') && (
          <Field label={form.kind === 'skill' ? 'Git 开源仓库地址*' : 'Git 开源仓库地址'}>
            <input className={fieldClass} placeholder="https://github.com/acme/tools" value={form.homepage} onChange={set('homepage')} />
          </Field>
        )}
        {form.kind !== 'app' && (
          <Field label="版本号（选填）">
            <input className={fieldClass} value={form.version} onChange={set('version')} />
          </Field>
        )}
        <Field label="标签（逗号分隔）">
          <input className={fieldClass} value={form.tags} onChange={set('tags')} />
        </Field>
      </div>
      {form.kind !== 'skill' && (
        <Field label={`payload（${form.kind} 专属 JSON）`}>
          <textarea className={`${fieldClass} min-h-40 max-w-3xl font-mono text-xs`} value={form.payload} onChange={set('payload')} />
        </Field>
      )}
      <div className="flex gap-2">
        {can(project, 'can_edit') && (
          <button type="button" className={primaryButton} disabled={busy} onClick={() => void save()}>
            保存修改
          </button>
        )}
        {submittable && (
          <button type="button" className={plainButton} onClick={() => void submit()}>
            提交
          </button>
        )}
      </div>
      {form.kind === 'app' && can(project, 'can_manage_versions') && (
        <PackageUploader project={{ id: project.id, identifier: project.identifier ?? '', revision: project.revision }} onUploaded={adopt} />
      )}
      {form.kind === 'app' && can(project, 'can_manage_billing') && <ChargeItems projectId={project.id} />}
      {form.kind === 'assistant' && can(project, 'can_manage_versions') && (
        <ExpertReimport
          projectId={project.id}
          revision={project.revision}
          onImported={(result) => {
            if (result.project && typeof result.project === 'object') setProject({ ...project, ...(result.project as EditedProject) });
            setForm((shown) => ({
              ...shown,
              name: result.name || shown.name,
              description: result.description || shown.description,
              icon: result.icon || shown.icon,
              payload: mergeIntoPayload(shown.payload, { systemRole: result.systemRole, skills_package: result.skillsPackage }),
            }));
          }}
        />
      )}
    </div>
  );
}
