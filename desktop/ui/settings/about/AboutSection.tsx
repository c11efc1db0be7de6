// Name, version and brand of the application, and the update panel.
import { useEffect, useState } from 'react';
import { appName, appVersion } from '../../shell/host';
import { isSwitchOn, useBrandStore } from '../../shell/session';
import { UpdatePanel } from './UpdatePanel';

export const PRODUCT_NAME = 'Pilot Deck';

/** The framework's name and version; outside the desktop host both stay empty. */
function useAppIdentity() {
  const [identity, setIdentity] = useState({ name: '', version: '' });
  useEffect(() => {
    let live = true;
    Promise.all([appName(), appVersion()])
      .then(([name, version]) => live && setIdentity({ name, version }))
      .catch(() => {});
    return () => {
      live = false;
    };
  }, []);
  return identity;
}

export function AboutSection() {
  const brand = useBrandStore((state) => state.brand);
  const { name, version } = useAppIdentity();
  return (
    <div className="flex flex-col gap-6">
      <section className="rounded-lg border border-border bg-card p-5 text-card-foreground">
        <h2 className="text-xl font-semibold" data-testid="about-name">
          {name || PRODUCT_NAME}
        </h2>
        {version && (
          <p className="text-sm text-muted-foreground" data-testid="about-version">
            v{version}
          </p>
        )}
        <p className="mt-3 text-sm">
          所属 OEM 体系：{brand.name}（{brand.code}）
        </p>
        <p className="mt-3 text-sm text-muted-foreground">
          分布式 AI 智能体系统的 PC 客户端：交互与执行分离，桌面端负责交互，任务在设备端执行；模型调用经云端网关转发并在网关计费。
        </p>
        <p className="mt-1 text-sm text-muted-foreground">话题可「独立窗口」打开。</p>
      </section>
      {isSwitchOn(brand.settingsMenu, 'aboutUpdate') && <UpdatePanel showButtons={isSwitchOn(brand.operations, 'allowDeviceUpdate')} />}
    </div>
  );
}
