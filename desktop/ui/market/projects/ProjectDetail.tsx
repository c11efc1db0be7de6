// "项目详情": a project's state, versions, review history and collaboration.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { api, markStale } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { kindLabel, recordOf } from '../community/items';
import { ItemIcon } from '../community/ItemIcon';
import { can, hasCollaboration, relativeTime, STATUS_LABELS, type DevProject } from '../developer/developerRules';
import { errorText } from '../errorText';
import { plainButton } from '../ui/buttons';
import { Collaboration } from './Collaboration';
import { architectureCount, REVIEW_LABELS, shortHash, sizeInMb, versionRows } from './detailRules';
import { TabBar } from '../ui/TabBar';

type Answer = { success: boolean; message: string; data?: unknown };

interface DetailProject extends DevProject {
  description?: string;
  category?: string;
  payload?: unknown;
  like_count?: number;
}

function Reviews({ project }: { project: DetailProject }) {
  const reviews = useQuery({
    queryKey: ['market-dev-reviews', project.id],
    queryFn: async () => {
      const data = ((await api.market.dev.itemReviews(project.id)) as Answer).data;
      return (Array.isArray(data) ? data : []) as { id?: string; action?: string; detail?: string; operator?: string; created_time?: number }[];
    },
  });
  if (reviews.isPending) return <p className="text-sm text-muted-foreground"> 加载中…</p>;
  const list = reviews.data ?? [];
  if (list.length === 0) return <p className="text-sm text-muted-foreground">暂无审核记录</p>;
  return (
    <ul className="flex flex-col gap-1 text-sm">
      {list.map((review, index) => (
        <li key={review.id ?? index} className="flex gap-3">
          <span className="font-medium text-foreground">{REVIEW_LABELS[review.action ?? ''] ?? review.action}</span>
          <span className="flex-1 text-muted-foreground">{review.detail || (review.action === 'submit' ? '开发者提交审核' : '—')}</span>
          <span className="text-muted-foreground">{review.operator || '—'}</span>
          <span className="text-muted-foreground">{review.created_time ? relativeTime(review.created_time, Date.now()) : ''}</span>
        </li>
      ))}
    </ul>
  );
}

function Versions({ project, onChanged }: { project: DetailProject; onChanged(): void }) {
  const rows = versionRows(project.payload, project.latest_version);
  const remove = async (version: string, arch: string) => {
    if (!(await dialogs.confirm('删除版本', { message: `删除 v${version}（${arch}）？`, danger: true }))) return;
    try {
      const reply = (await api.market.dev.deleteAppVersion(project.id, version, arch, project.revision)) as Answer;
      if (!reply.success) await dialogs.alert('删除失败', reply.message);
    } catch (error) {
      await dialogs.alert('删除失败', errorText(error));
    }
    onChanged();
  };
  if (rows.length === 0) return <p className="text-sm text-muted-foreground">还没有版本包，去「编辑」里上传。</p>;
  return (
    <table className="w-full text-sm">
      <thead>
        <tr className="text-left text-muted-foreground">
          <th>版本</th>
          <th>架构</th>
          <th>大小</th>
          <th>SHA256</th>
          <th>签名</th>
          <th />
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <tr key={`${row.version}-${row.arch}`}>
            <td>
              {`v${row.version}`} {row.latest && <span className="rounded bg-primary/10 px-1 text-xs text-primary">latest</span>}
            </td>
            <td>{row.arch}</td>
            <td>{sizeInMb(row.size)}</td>
            <td>
              <code className="text-xs">{shortHash(row.sha256)}</code>
            </td>
            <td>{row.sha256 ? '已签名' : '—'}</td>
            <td>
              {can(project, 'can_manage_versions') && (
                <button type="button" className="text-xs text-red-600 dark:text-red-400" onClick={() => void remove(row.version, row.arch)}>
                  删除版本
                </button>
              )}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

interface DetailProps {
  project: DetailProject;
  onEdit(): void;
  onBack(): void;
}

export function ProjectDetail({ project, onEdit, onBack }: DetailProps) {
  const isApp = project.kind === 'app';
  const tabs = ['基本信息', ...(isApp ? ['版本管理'] : []), '审核记录', ...(hasCollaboration(project) ? [`协作成员（${Math.max(0, (project.member_count ?? 1) - 1)}）`] : [])];
  const [tab, setTab] = useState(tabs[0]);
  const reload = () => void markStale('market-dev-items');
  const payload = recordOf(project.payload);
  const rows = versionRows(project.payload, project.latest_version);
  const offline = async () => {
    if (!(await dialogs.confirm('下架项目', { message: `确定下架「${project.name ?? ''}」？下架后用户不可见。`, danger: true }))) return;
    try {
      const reply = (await api.market.dev.offlineItem(project.id, project.revision)) as Answer;
      if (!reply.success) await dialogs.alert('下架失败', reply.message);
    } catch (error) {
      await dialogs.alert('下架失败', errorText(error));
    }
    reload();
  };
  return (
    <div className="flex flex-col gap-4 p-6" data-testid="project-detail">
      <button type="button" className="self-start text-sm text-muted-foreground hover:text-foreground" onClick={onBack}>
        ← 我的项目
      </button>
      <div>
        <h2 className="text-lg font-semibold text-foreground">项目详情</h2>
        <p className="text-sm text-muted-foreground">查看项目状态、版本和审核反馈。</p>
      </div>
      <div className="flex items-center gap-3">
        <ItemIcon kind={project.kind ?? ''} icon={project.icon} size={48} />
        <div className="flex-1">
          <div className="flex items-center gap-2">
            <span className="font-medium text-foreground">{project.name}</span>
            <span className="text-xs text-muted-foreground">{kindLabel(project.kind ?? '')}</span>
            <span className="rounded bg-muted px-1.5 text-xs">{STATUS_LABELS[project.status ?? 0]}</span>
          </div>
          <div className="text-xs text-muted-foreground">
            {project.identifier}
            {project.updated_time ? ` · 更新于 ${relativeTime(project.updated_time, Date.now())}` : ''}
          </div>
        </div>
        {can(project, 'can_edit') && project.status !== 1 && (
          <button type="button" className={plainButton} onClick={onEdit}>
            {' 编辑'}
          </button>
        )}
        {project.status === 2 && can(project, 'can_offline') && (
          <button type="button" className={plainButton} onClick={() => void offline()}>
            下架
          </button>
        )}
      </div>
      {isApp && (
        <div className="grid grid-cols-4 gap-3 text-sm">
          {[
            ['总下载', project.install_count ?? 0],
            ['总点赞', project.like_count ?? 0],
            ['最新版本', project.latest_version || '——'],
            ['架构数', architectureCount(rows)],
          ].map(([label, value]) => (
            <div key={label} className="rounded-lg border border-border p-3">
              <div className="text-xs text-muted-foreground">{label}</div>
              <div className="font-semibold text-foreground">{value}</div>
            </div>
          ))}
        </div>
      )}
      <TabBar tabs={tabs} current={tab} onSelect={setTab} />
      {tab === '基本信息' && (
        <dl className="grid grid-cols-[8rem_1fr] gap-2 text-sm">
          {isApp ? (
            <>
              <dt className="text-muted-foreground">Runtime</dt>
              <dd>{String(payload.runtime ?? '')}</dd>
              <dt className="text-muted-foreground">入口</dt>
              <dd>{String(payload.entry ?? '')}</dd>
            </>
          ) : (
            <>
              <dt className="text-muted-foreground">{project.kind === 'assistant' ? '助理类型' : '项目分类'}</dt>
              <dd>{project.category || '—'}</dd>
              <dt className="text-muted-foreground">简介（可选）</dt>
              <dd>{project.description || '—'}</dd>
              {project.kind === 'assistant' && (
                <>
                  <dt className="text-muted-foreground">角色设定</dt>
                  <dd className="whitespace-pre-wrap">{String(payload.systemRole ?? '')}</dd>
                </>
              )}
            </>
          )}
        </dl>
      )}
      {tab === '版本管理' && <Versions project={project} onChanged={reload} />}
      {tab === '审核记录' && <Reviews project={project} />}
      {tab.startsWith('协作成员') && <Collaboration project={project} onLeft={onBack} />}
    </div>
  );
}
