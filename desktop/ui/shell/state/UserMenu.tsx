import { useEffect, useState, type ReactNode } from 'react';
import { Popover } from 'radix-ui';
import { useQuery } from '@tanstack/react-query';
import { Download, LogOut, Monitor, Settings, Users, Wallet, X } from 'lucide-react';
import { api, queries } from '../api';
import { checkClientUpdate } from '../host';
import { useLiveStatus } from '../live';
import { isSwitchOn, useBrandStore, useSessionStore } from '../session';
import { useUiStore } from './uiStore';
import { badgeLetters, deviceHasUpdate, statText, userDisplayName } from './userBadge';

/** Each time the panel opens, the device's and the client's update checks run side by side. */
function useUpdateKnown(open: boolean, enabled: boolean): boolean {
  const [known, setKnown] = useState(false);
  useEffect(() => {
    if (!open || !enabled) return;
    let live = true;
    void Promise.all([
      api.systemUpdateCheck().then(deviceHasUpdate, () => false),
      checkClientUpdate().then((r) => r.available, () => false),
    ]).then(([device, client]) => live && setKnown(device || client));
    return () => {
      live = false;
    };
  }, [open, enabled]);
  return known;
}

function UpdateNotice() {
  const version = useUiStore((state) => state.updateNoticeVersion);
  const setVersion = useUiStore((state) => state.setUpdateNoticeVersion);
  const openSettings = useUiStore((state) => state.openSettings);
  if (!version) return null;
  return (
    <div data-testid="update-notice" className="absolute bottom-full left-2 right-2 mb-2 rounded-lg border border-border bg-popover p-3 text-xs shadow-lg">
      <div className="flex items-start justify-between gap-2">
        <div className="font-medium">发现新版本 · v{version}</div>
        <button type="button" aria-label="关闭更新提醒" onClick={() => setVersion(null)}>
          <X className="h-3.5 w-3.5" />
        </button>
      </div>
      <p className="mt-1 text-muted-foreground">新版本已可用，可前往查看并更新。</p>
      <button
        type="button"
        className="mt-2 rounded-md bg-primary px-2 py-1 text-primary-foreground"
        onClick={() => {
          setVersion(null);
          openSettings('about');
        }}
      >
        前往更新
      </button>
    </div>
  );
}

export function UserMenu({ compact = false, onManageDevices }: { compact?: boolean; onManageDevices(): void }) {
  const user = useSessionStore((state) => state.user);
  const logout = useSessionStore((state) => state.logout);
  const brand = useBrandStore((state) => state.brand);
  const connected = useLiveStatus();
  const ui = useUiStore();
  const [open, setOpen] = useState(false);
  const stats = useQuery({ ...queries.stats(), enabled: open });
  const studio = brand.layoutVariant === 'studio';
  const updateSwitches =
    studio && isSwitchOn(brand.settingsMenu, 'about') && isSwitchOn(brand.settingsMenu, 'aboutUpdate') && isSwitchOn(brand.operations, 'allowDeviceUpdate');
  const updateKnown = useUpdateKnown(open, updateSwitches);
  const name = userDisplayName(user);
  const data = (stats.data ?? {}) as Record<string, unknown>;

  const onOpenChange = (next: boolean) => {
    setOpen(next);
    if (next && studio) ui.setUpdateNoticeVersion(null);
  };
  const item = (label: string, icon: ReactNode, action: () => void, extra?: string) => (
    <button
      type="button"
      role="menuitem"
      className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-accent"
      onClick={() => {
        setOpen(false);
        action();
      }}
    >
      {icon}
      <span className="flex-1">{label}</span>
      {extra && <span className="text-xs text-muted-foreground">{extra}</span>}
    </button>
  );

  return (
    <div className="relative">
      {studio && !open && <UpdateNotice />}
      <Popover.Root open={open} onOpenChange={onOpenChange}>
        <Popover.Trigger asChild>
          <button type="button" data-testid="user-card" data-track="user-card" className="flex w-full items-center gap-2 rounded-lg p-2 hover:bg-accent">
            <span className="relative flex h-8 w-8 shrink-0 items-center justify-center overflow-hidden rounded-full bg-[rgb(var(--brand-surface))] text-xs font-semibold text-[rgb(var(--brand-text))]">
              {user?.avatar ? <img src={String(user.avatar)} alt="" className="h-full w-full object-cover" /> : badgeLetters(name)}
            </span>
            <span
              data-testid="live-dot"
              data-connected={connected ? 'true' : 'false'}
              className={`-ml-3 mt-5 h-2.5 w-2.5 shrink-0 rounded-full border-2 border-sidebar ${connected ? 'bg-[rgb(var(--brand-solid-hover))]' : 'bg-gray-400'}`}
            />
            {!compact && <span className="truncate text-sm" data-track-mask>{name}</span>}
          </button>
        </Popover.Trigger>
        <Popover.Portal>
          <Popover.Content side="top" align="start" sideOffset={8} className="z-[80] w-64 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-xl">
            <div className="grid grid-cols-3 gap-1 border-b border-border pb-2 text-center">
              {[
                ['我的团队', data.agents],
                ['话题', data.topics],
                ['消息', data.messages],
              ].map(([label, value]) => (
                <div key={String(label)}>
                  <div className="text-sm font-semibold">{statText(value)}</div>
                  <div className="text-xs text-muted-foreground">{String(label)}</div>
                </div>
              ))}
            </div>
            <div className="pt-2" role="menu">
              {item('应用设置', <Settings className="h-4 w-4" />, () => ui.openSettings(), '⌘ ,')}
              {item('我的团队', <Users className="h-4 w-4" />, () => ui.setTab('agents'))}
              {isSwitchOn(brand.features, 'recharge') && item('充值中心', <Wallet className="h-4 w-4" />, () => ui.openSettings('recharge'))}
              {item('设备管理', <Monitor className="h-4 w-4" />, onManageDevices)}
              {updateSwitches && updateKnown && item('一键更新', <Download className="h-4 w-4" />, () => ui.openSettings('about'))}
              {item('退出登录', <LogOut className="h-4 w-4" />, () => void logout())}
            </div>
          </Popover.Content>
        </Popover.Portal>
      </Popover.Root>
    </div>
  );
}
