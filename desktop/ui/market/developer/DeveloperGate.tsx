// Who may enter the developer centre: certified developers; others see their application's state.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { api, ApiError } from '../../shell/api';
import { useSessionStore } from '../../shell/session';
import { plainButton, primaryButton } from '../ui/buttons';
import { errorText } from '../errorText';
import { ApplicationForm } from './ApplicationForm';
import { Centre } from './Centre';

export interface DevProfile {
  status?: number;
  reason?: string;
  type?: string;
  namespace?: string;
  display_name?: string;
  bio?: string;
  links?: string;
  avatar?: string;
}

export const profileQuery = { queryKey: ['market-dev-me'], queryFn: async () => (await api.market.dev.me()) as DevProfile | null, retry: false } as const;

function Notice({ title, text, children }: { title: string; text: string; children?: React.ReactNode }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center" data-testid="developer-gate">
      <h2 className="text-lg font-semibold text-foreground">{title}</h2>
      <p className="text-sm text-muted-foreground">{text}</p>
      <div className="flex gap-2">{children}</div>
    </div>
  );
}

export function DeveloperGate({ onHome }: { onHome(): void }) {
  const profile = useQuery(profileQuery);
  const [checking, setChecking] = useState(0);
  const retry = () => {
    setChecking(checking + 1);
    void profile.refetch();
  };
  if (profile.isPending) return <p className="p-6 text-sm text-muted-foreground"> 加载中…</p>;
  if (profile.isError) {
    if (profile.error instanceof ApiError && profile.error.status === 401)
      return (
        <Notice title="需要重新验证云端登录" text="暂时无法读取开发者信息，请重新登录后重试。">
          <button type="button" className={primaryButton} onClick={() => useSessionStore.getState().backToCloudLogin()}>
            重新登录
          </button>
          <button type="button" className={plainButton} onClick={retry}>
            重新检测
          </button>
        </Notice>
      );
    return (
      <Notice title="开发者信息加载失败" text={errorText(profile.error) || '请检查网络连接后重试'}>
        <button type="button" className={primaryButton} onClick={retry}>
          重试
        </button>
      </Notice>
    );
  }
  const me = profile.data;
  if (me?.status === 1) return <Centre profile={me} />;
  if (me?.status === 0)
    return (
      <Notice title="认证申请审核中" text="管理员通过后即可提交项目">
        <button type="button" className={plainButton} onClick={onHome}>
          返回首页
        </button>
      </Notice>
    );
  return <ApplicationForm rejected={me?.status === 2 ? (me.reason ?? '') : null} />;
}
