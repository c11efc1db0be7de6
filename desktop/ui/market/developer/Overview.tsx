// The centre's overview: the profile, figures, shortcuts and the latest projects.
import { useQuery } from '@tanstack/react-query';
import { devQueries } from './devQueries';
import { relativeTime, STATUS_LABELS, type DevProject } from './developerRules';
import type { DevProfile } from './DeveloperGate';

const TYPES: Record<string, string> = { personal: '个人', enterprise: '企业', official: '官方' };

function Figure({ label, value }: { label: string; value: string | number }) {
  return (
    <div className="rounded-lg border border-border bg-card p-4">
      <div className="text-xs text-muted-foreground">{label}</div>
      <div className="mt-1 text-2xl font-semibold text-foreground">{value}</div>
    </div>
  );
}

interface OverviewProps {
  profile: DevProfile;
  projects: readonly DevProject[];
  showsEarnings: boolean;
  onTab(tab: '我的项目' | '收益与提现'): void;
}

export function Overview({ profile, projects, showsEarnings, onTab }: OverviewProps) {
  const earning = useQuery(devQueries.earning());
  const latest = [...projects].sort((a, b) => (b.updated_time ?? 0) - (a.updated_time ?? 0)).slice(0, 4);
  return (
    <div className="flex flex-col gap-4 p-6">
      <p className="text-sm text-muted-foreground">管理项目发布、审核进度与收益。</p>
      <div className="flex items-center gap-3 rounded-lg border border-border p-4">
        <span className="flex h-12 w-12 items-center justify-center overflow-hidden rounded-full bg-muted text-xl">
          {profile.avatar ? <img src={profile.avatar} alt="" referrerPolicy="no-referrer" className="h-full w-full object-cover" /> : (profile.display_name ?? '?').slice(0, 1)}
        </span>
        <div>
          <div className="flex items-center gap-2 font-medium text-foreground">
            {profile.display_name}
            <span className="text-xs text-muted-foreground">{TYPES[profile.type ?? ''] ?? ''}</span>
            <span className="rounded bg-emerald-500/15 px-1.5 text-xs text-emerald-700 dark:text-emerald-300">已认证</span>
          </div>
          <div className="text-sm text-muted-foreground">{profile.bio || '暂无简介'}</div>
        </div>
      </div>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Figure label="已发布项目" value={projects.filter((p) => p.status === 2).length} />
        <Figure label="审核中" value={projects.filter((p) => p.status === 1).length} />
        <Figure label="总安装量" value={projects.reduce((sum, p) => sum + (p.install_count ?? 0), 0)} />
        <Figure label="累计收益（额度）" value={earning.data?.total_earned ?? 0} />
      </div>
      <div className="grid grid-cols-2 gap-3">
        <button type="button" className="rounded-lg border border-border p-4 text-left hover:bg-accent" onClick={() => onTab('我的项目')}>
          <div className="font-medium text-foreground">我的项目</div>
          <div className="text-xs text-muted-foreground">{`管理全部${projects.length}个项目`}</div>
        </button>
        {showsEarnings && (
          <button type="button" className="rounded-lg border border-border p-4 text-left hover:bg-accent" onClick={() => onTab('收益与提现')}>
            <div className="font-medium text-foreground">收益与提现</div>
            <div className="text-xs text-muted-foreground">查看收益明细，发起提现</div>
          </button>
        )}
      </div>
      <section>
        <h3 className="mb-2 text-sm font-semibold text-foreground">最近动态</h3>
        {latest.length === 0 ? (
          <p className="text-sm text-muted-foreground">暂无动态</p>
        ) : (
          <ul className="flex flex-col gap-1 text-sm">
            {latest.map((project) => (
              <li key={project.id} className="flex gap-3">
                <span className="text-foreground">{project.name}</span>
                <span className="text-muted-foreground">{STATUS_LABELS[project.status ?? 0]}</span>
                <span className="text-muted-foreground">{project.updated_time ? relativeTime(project.updated_time, Date.now()) : ''}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
