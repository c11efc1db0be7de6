import { keepsPendingAfterFailure, type PendingUninstallStore } from './pendingUninstall';

export type UninstallAnswer = 'busy' | 'cancelled' | 'submitted';

export interface UninstallPorts {
  confirm(): Promise<boolean>;
  uninstall(appId: string): Promise<unknown>;
  failed(error: unknown): void;
  settled(): void;
}

export const UNINSTALL_TITLE = '永久卸载应用';
export const UNINSTALL_MESSAGE = '卸载后，应用及其全部数据将被永久删除，包括数据库、配置和本地文件。此操作不可撤销。';

/** One permanent uninstall at a time per view, remembered until the device confirms it. */
export class UninstallGuard {
  private busy = false;

  constructor(
    private readonly store: PendingUninstallStore,
    private readonly ports: UninstallPorts,
  ) {}

  async confirm(appId: string): Promise<UninstallAnswer> {
    if (this.busy) return 'busy';
    this.busy = true;
    let accepted = false;
    try {
      accepted = await this.ports.confirm();
    } finally {
      if (!accepted) this.busy = false;
    }
    if (!accepted) return 'cancelled';
    const wasPending = this.store.has(appId);
    this.store.add(appId);
    void this.run(appId, wasPending);
    return 'submitted';
  }

  private async run(appId: string, wasPending: boolean): Promise<void> {
    try {
      await this.ports.uninstall(appId);
      this.store.remove(appId);
    } catch (error) {
      const status = (error as { status?: unknown } | null)?.status;
      if (!keepsPendingAfterFailure(wasPending, status)) this.store.remove(appId);
      this.ports.failed(error);
    } finally {
      this.busy = false;
      this.ports.settled();
    }
  }
}
