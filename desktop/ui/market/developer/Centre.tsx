// The developer centre of a certified developer: its tabs.
import { useEffect, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { devQueries } from './devQueries';
import { showsEarnings, type DevProject } from './developerRules';
import type { DevProfile } from './DeveloperGate';
import { Earnings } from './Earnings';
import { LocalDevelopment } from './LocalDevelopment';
import { Messages } from './Messages';
import { Overview } from './Overview';
import { ProfileSettings } from './ProfileSettings';
import { ProjectDetail } from '../projects/ProjectDetail';
import { NewProjectWizard } from '../projects/NewProjectWizard';
import { ProjectEditor } from '../projects/ProjectEditor';
import { ProjectList } from './ProjectList';
import { TabBar } from '../ui/TabBar';

type CentreTab = '概览' | '我的项目' | '本地开发' | '消息' | '收益与提现' | '档案设置';

export function Centre({ profile }: { profile: DevProfile }) {
  const [tab, setTab] = useState<CentreTab>('概览');
  const [editing, setEditing] = useState<DevProject | null>(null);
  const [viewing, setViewing] = useState<DevProject['id'] | null>(null);
  const [creating, setCreating] = useState(false);
  const projects = useQuery(devQueries.projects());
  const notifications = useQuery(devQueries.notifications());
  // entering loads earnings alongside; its failure leaves the tab's values empty
  useQuery(devQueries.earning());
  const list = projects.data ?? [];
  const unread = (notifications.data?.items ?? []).filter((n) => Number(n.created_time ?? 0) > (notifications.data?.read_time ?? 0)).length;
  const tabs: CentreTab[] = ['概览', '我的项目', '本地开发', '消息', ...(showsEarnings(list) ? (['收益与提现'] as const) : []), '档案设置'];
  useEffect(() => {
    if (!tabs.includes(tab)) setTab('概览');
  });
  // the detail follows the list, so changes made there show after the reload
  const viewed = viewing === null ? undefined : list.find((project) => project.id === viewing);
  if (creating)
    return (
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-testid="developer-centre">
        <NewProjectWizard projects={list} onClose={() => setCreating(false)} />
      </div>
    );
  if (viewed && !editing)
    return (
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-testid="developer-centre">
        <ProjectDetail project={viewed} onEdit={() => setEditing(viewed)} onBack={() => setViewing(null)} />
      </div>
    );
  if (editing)
    return (
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-testid="developer-centre">
        <ProjectEditor project={editing} others={list} onBack={() => setEditing(null)} />
      </div>
    );
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-testid="developer-centre">
      <TabBar
        tabs={tabs}
        current={tab}
        onSelect={setTab}
        className="px-6"
        after={(name) => name === '消息' && unread > 0 && <span className="ml-1 rounded-full bg-red-500 px-1.5 text-xs text-white">{unread}</span>}
      />
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto">
        {tab === '概览' && <Overview profile={profile} projects={list} showsEarnings={tabs.includes('收益与提现')} onTab={setTab} />}
        {tab === '我的项目' && <ProjectList projects={list} loading={projects.isPending} onEdit={setEditing} onOpen={(project) => setViewing(project.id)} onCreate={() => setCreating(true)} />}
        {tab === '本地开发' && <LocalDevelopment />}
        {tab === '消息' && <Messages />}
        {tab === '收益与提现' && <Earnings projects={list} />}
        {tab === '档案设置' && <ProfileSettings profile={profile} />}
      </div>
    </div>
  );
}
