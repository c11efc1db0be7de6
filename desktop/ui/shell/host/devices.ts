import { invokeHost, isDesktop } from './hostCommand';

export interface LanDevice {
  device_id: string;
  name: string;
  address: string;
  bound: boolean;
  owner_id: number;
  bind_code: string;
}

/** Devices answering on the PC's LAN; an empty list outside the host or on failure. */
export async function discoverLanDevices(): Promise<LanDevice[]> {
  if (!isDesktop()) return [];
  try {
    const found = await invokeHost<LanDevice[]>('discover_lan_devices');
    return Array.isArray(found) ? found : [];
  } catch (error) {
    console.error('discover_lan_devices failed', error);
    return [];
  }
}

export interface QmCliInstall {
  path: string;
  dir: string;
  on_path: boolean;
  hint: string;
}

export async function installQmCli(): Promise<QmCliInstall> {
  if (!isDesktop()) throw new Error('仅桌面客户端支持安装 qm 命令行');
  return invokeHost<QmCliInstall>('install_qm_cli');
}
