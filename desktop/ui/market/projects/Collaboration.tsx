// "协作成员": members, roles, adding and removing them, leaving, and the project's activity.
import { useState } from 'react';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { api } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { can, relativeTime, type DevProject } from '../developer/developerRules';
import { errorText } from '../errorText';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import { freshRevision, ROLE_LABELS, ROLES_TABLE } from './detailRules';

interface Member {
  id: string | number;
  namespace?: string;
  display_name?: string;
  avatar?: string;
  role?: string;
  joined_time?: number;
}

interface Activity {
  id?: string | number;
  action?: string;
  detail?: string;
  operator?: string;
  created_time?: number;
}

type Answer = { success: boolean; message: string };

export function Collaboration({ project, onLeft }: { project: DevProject; onLeft(): void }) {
  const client = useQueryClient();
  const key = ['market-dev-collaboration', project.id];
  const data = useQuery({
    queryKey: key,
    queryFn: async () => {
      const [members, activities] = await Promise.all([api.market.dev.members(project.id), api.market.dev.activities(project.id)]);
      return { ...members, members: members.members as Member[], activities: (Array.isArray(activities) ? activities : []) as Activity[] };
    },
    retry: false,
  });
  const [adding, setAdding] = useState(false);
  const [namespace, setNamespace] = useState('');
  const [role, setRole] = useState('maintainer');
  const revision = freshRevision(data.data?.revision, project.revision);
  const manage = can(project, 'can_manage_members');

  const change = async (title: string, call: () => Promise<Answer>): Promise<boolean> => {
    try {
      const reply = await call();
      if (!reply.success) {
        await dialogs.alert(title, reply.message);
        return false;
      }
      return true;
    } catch (error) {
      await dialogs.alert(title, errorText(error));
      return false;
    } finally {
      await client.invalidateQueries({ queryKey: key });
    }
  };

  const add = async () => {
    if (!namespace.trim()) return void dialogs.alert('请填写开发者标识', '请输入已认证开发者的 namespace。');
    if (await change('添加成员失败', () => api.market.dev.addMember(project.id, namespace.trim(), role, revision) as Promise<Answer>)) {
      setAdding(false);
      setNamespace('');
    }
  };
  const remove = async (member: Member) => {
    const name = member.display_name || member.namespace || '';
    const sure = await dialogs.confirm('移除成员', { message: `确定移除「${name}」？对方将不再能访问此项目。`, confirmLabel: '移除', danger: true });
    if (sure) await change('移除成员失败', () => api.market.dev.removeMember(project.id, member.id, revision) as Promise<Answer>);
  };
  const leave = async () => {
    const sure = await dialogs.confirm('退出项目', { message: `确定退出「${project.name ?? ''}」？退出后将无法继续访问此项目。`, confirmLabel: '退出项目', danger: true });
    if (sure && (await change('退出项目失败', () => api.market.dev.leaveItem(project.id, revision) as Promise<Answer>))) onLeft();
  };

  if (data.isPending) return <p className="text-sm text-muted-foreground">加载协作信息…</p>;
  if (data.isError) return <p className="text-sm text-red-600 dark:text-red-400">协作信息加载失败</p>;
  const members = data.data.members;
  const others = members.filter((member) => member.role !== 'owner').length;
  return (
    <div className="flex flex-col gap-4" data-testid="collaboration">
      <div className="flex items-center gap-3">
        <p className="flex-1 text-sm text-muted-foreground">{`协作成员 ${others} 名，含负责人共 ${members.length} 人。`}</p>
        {manage && (
          <button type="button" className={plainButton} onClick={() => setAdding(true)}>
            {' 添加成员'}
          </button>
        )}
        {project.my_role && project.my_role !== 'owner' && (
          <button type="button" className={plainButton} onClick={() => void leave()}>
            {' 退出项目'}
          </button>
        )}
      </div>
      {adding && (
        <div className="flex flex-col gap-2 rounded-lg border border-border p-3">
          <h4 className="text-sm font-semibold">添加协作成员</h4>
          <p className="text-xs text-muted-foreground">输入已认证开发者的 namespace，成员添加后可立即访问项目。</p>
          <input className={fieldClass} aria-label="开发者标识" placeholder="例如：quillmar-team" value={namespace} onChange={(event) => setNamespace(event.target.value)} />
          <select className={fieldClass} aria-label="角色" value={role} onChange={(event) => setRole(event.target.value)}>
            <option value="maintainer">维护者</option>
            <option value="observer">观察者</option>
          </select>
          <div className="flex gap-2">
            <button type="button" className={primaryButton} onClick={() => void add()}>
              添加
            </button>
            <button type="button" className={plainButton} onClick={() => setAdding(false)}>
              取消
            </button>
          </div>
        </div>
      )}
      {members.length === 0 ? (
        <p className="text-sm text-muted-foreground">暂未获取到成员信息。</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {members.map((member) => {
            const name = member.display_name || member.namespace || '';
            return (
              <li key={member.id} className="flex items-center gap-3 text-sm" data-testid="member">
                <span className="flex h-8 w-8 items-center justify-center overflow-hidden rounded-full bg-muted">
                  {member.avatar ? <img src={member.avatar} alt="" referrerPolicy="no-referrer" className="h-full w-full object-cover" /> : name.slice(0, 1).toUpperCase()}
                </span>
                <span className="text-foreground">{name}</span>
                <span className="text-xs text-muted-foreground">{ROLE_LABELS[member.role ?? ''] ?? member.role}</span>
                <span className="flex-1 text-xs text-muted-foreground">
                  {`@${member.namespace ?? ''}`}
                  {member.joined_time ? ` · 加入于 ${relativeTime(member.joined_time, Date.now())}` : ''}
                </span>
                {manage && member.role !== 'owner' && (
                  <>
                    <select
                      className={`${fieldClass} w-28`}
                      aria-label={`调整 ${name} 的角色`}
                      value={member.role}
                      onChange={(event) => void change('调整角色失败', () => api.market.dev.updateMemberRole(project.id, member.id, event.target.value, revision) as Promise<Answer>)}
                    >
                      <option value="maintainer">维护者</option>
                      <option value="observer">观察者</option>
                    </select>
                    <button type="button" className={plainButton} onClick={() => void remove(member)}>
                      移除成员
                    </button>
                  </>
                )}
              </li>
            );
          })}
        </ul>
      )}
      <section>
        <h4 className="mb-1 text-sm font-semibold text-foreground">角色权限</h4>
        <table className="w-full text-xs">
          <tbody>
            {ROLES_TABLE.map((entry) => (
              <tr key={entry.role} className="border-b border-border align-top">
                <td className="py-1 pr-2 font-medium text-foreground">{entry.role}</td>
                <td className="py-1 pr-2 text-muted-foreground">{entry.description}</td>
                <td className="py-1 text-foreground">{entry.may.join('、')}</td>
                <td className="py-1 text-muted-foreground line-through">{entry.mayNot.join('、')}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      <section>
        <h4 className="mb-1 text-sm font-semibold text-foreground">协作动态</h4>
        {data.data.activities.length === 0 ? (
          <p className="text-sm text-muted-foreground">暂无协作动态</p>
        ) : (
          <ul className="flex flex-col gap-1 text-sm">
            {data.data.activities.map((activity, index) => (
              <li key={activity.id ?? index} className="flex gap-3">
                <span className="text-foreground">{activity.detail || activity.action}</span>
                <span className="text-muted-foreground">{activity.operator || '系统'}</span>
                <span className="text-muted-foreground">{activity.created_time ? relativeTime(activity.created_time, Date.now()) : ''}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
