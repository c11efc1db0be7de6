// "我的项目": the developer's projects by kind, status and search, with their list actions.
import { useState } from 'react';
import { Trash2 } from 'lucide-react';
import { kindLabel } from '../community/items';
import { ItemIcon } from '../community/ItemIcon';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import { VirtualList } from '../ui/VirtualList';
import { can, canSubmitFromList, collaboratorCount, hasAppPackage, hasCollaboration, rejectionText, STATUS_LABELS, type DevProject } from './developerRules';
import { deleteProject, submitProject } from './projectActions';

const KINDS: [string, string][] = [
  ['', '全部'],
  ['assistant', '助理'],
  ['skill', 'Skill'],
  ['mcp', 'MCP'],
  ['app', '应用'],
];

/** Case-sensitive search over name and identifier. */
export function filterProjects(projects: readonly DevProject[], kind: string, status: string, search: string): DevProject[] {
  const needle = search.trim();
  return projects.filter(
    (p) =>
      (!kind || p.kind === kind) &&
      (status === '' || String(p.status) === status) &&
      (!needle || (p.name ?? '').includes(needle) || (p.identifier ?? '').includes(needle)),
  );
}

function ProjectCard({ project, onEdit, onOpen }: { project: DevProject; onEdit(): void; onOpen(): void }) {
  const [busy, setBusy] = useState(false);
  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    await action();
    setBusy(false);
  };
  const submittable = (project.status === 0 || project.status === 3) && can(project, 'can_submit_review');
  const blockedApp = submittable && project.kind === 'app' && !hasAppPackage(project);
  return (
    <div className="mb-2 flex items-center gap-3 rounded-lg border border-border p-3" data-testid="dev-project" data-id={project.id}>
      <ItemIcon kind={project.kind ?? ''} icon={project.icon} />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2 text-sm">
          <span className="truncate font-medium text-foreground">{project.name}</span>
          <span className="text-xs text-muted-foreground">{kindLabel(project.kind ?? '')}</span>
          <span className="rounded bg-muted px-1.5 text-xs">{STATUS_LABELS[project.status ?? 0]}</span>
        </div>
        {hasCollaboration(project) && <div className="text-xs text-muted-foreground">{`协作成员 ${collaboratorCount(project)} 人`}</div>}
        {project.status === 3 && <div className="text-xs text-red-600 dark:text-red-400">{rejectionText(project)}</div>}
        {blockedApp && <div className="text-xs text-amber-600 dark:text-amber-400">请先上传应用包</div>}
      </div>
      {can(project, 'can_delete') && (
        <button type="button" aria-label="删除" className={plainButton} disabled={busy} onClick={() => void run(() => deleteProject(project))}>
          <Trash2 aria-hidden className="h-4 w-4" />
        </button>
      )}
      <button type="button" className={plainButton} onClick={onOpen}>
        详情
      </button>
      {can(project, 'can_edit') && project.status !== 1 && (
        <button type="button" className={plainButton} disabled={busy} onClick={onEdit}>
          编辑
        </button>
      )}
      {submittable && (
        <button
          type="button"
          className={primaryButton}
          disabled={busy || !canSubmitFromList(project)}
          title={blockedApp ? '请先编辑项目并上传应用包' : undefined}
          onClick={() => void run(() => submitProject(project))}
        >
          提交审核
        </button>
      )}
    </div>
  );
}

export function ProjectList({ projects, loading, onEdit, onOpen, onCreate }: { projects: readonly DevProject[]; loading: boolean; onEdit(project: DevProject): void; onOpen(project: DevProject): void; onCreate(): void }) {
  const [kind, setKind] = useState('');
  const [status, setStatus] = useState('');
  const [search, setSearch] = useState('');
  const shown = filterProjects(projects, kind, status, search);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3 p-6">
      <div className="flex flex-wrap items-center gap-2">
        {KINDS.map(([value, label]) => (
          <button
            key={label}
            type="button"
            aria-pressed={kind === value}
            className={`rounded-full px-3 py-1 text-sm ${kind === value ? 'bg-primary text-primary-foreground' : 'border border-border'}`}
            onClick={() => setKind(value)}
          >
            {label}
          </button>
        ))}
        <select className={`${fieldClass} w-32`} aria-label="状态" value={status} onChange={(event) => setStatus(event.target.value)}>
          <option value="">全部状态</option>
          {Object.entries(STATUS_LABELS).map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        <input className={`${fieldClass} ml-auto w-56`} aria-label="搜索项目" value={search} onChange={(event) => setSearch(event.target.value)} />
        <button type="button" className={primaryButton} onClick={onCreate}>
          {' 新建项目'}
        </button>
      </div>
      {loading ? (
        <p className="text-sm text-muted-foreground"> 加载中…</p>
      ) : shown.length === 0 ? (
        <div className="text-sm text-muted-foreground">
          <p>{projects.length === 0 ? '还没有项目' : '没有匹配的项目'}</p>
          <p>点右上「新建项目」创建第一个。</p>
        </div>
      ) : (
        <VirtualList items={shown} rowHeight={76} keyOf={(project) => String(project.id)} className="flex-1" testId="dev-projects">
          {(project) => <ProjectCard project={project} onEdit={() => onEdit(project)} onOpen={() => onOpen(project)} />}
        </VirtualList>
      )}
    </div>
  );
}
