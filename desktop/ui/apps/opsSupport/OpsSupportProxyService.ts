// The ops-support centre's pages are loaded through a loopback proxy of the desktop host when the
// device is reached over plain http. Host commands run strictly one after another, and a prepare
// that finishes after a release belongs to an old generation and is thrown away.

export interface ProxyPorts {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  isDesktop(): boolean;
  isRelay(): boolean;
  currentBase(): string;
}

interface Entry {
  deviceBase: string;
  generation: number;
  value?: string;
  promise: Promise<string | null>;
}

export class OpsSupportProxyService {
  private generation = 0;
  private entry: Entry | null = null;
  private chain: Promise<unknown> = Promise.resolve();
  private last: { base: string; eligible: boolean } | null = null;
  private ticket = 0;

  constructor(private readonly ports: ProxyPorts) {}

  isEligible(base: string): boolean {
    const { ports } = this;
    return ports.isDesktop() && !ports.isRelay() && base === ports.currentBase() && base.startsWith('http://');
  }

  private append<T>(step: () => Promise<T>): Promise<T> {
    const run = this.chain.then(step, step);
    this.chain = run.catch(() => undefined);
    return run;
  }

  prepare(base: string): Promise<string | null> {
    if (!this.isEligible(base)) return Promise.resolve(null);
    const current = this.entry;
    if (current && current.deviceBase === base && current.generation === this.generation) return current.promise;
    const generation = this.generation;
    const stillValid = () => this.generation === generation && this.isEligible(base);
    const promise = this.append(async () => {
      if (!stillValid()) return null;
      try {
        const address = await this.ports.invoke('prepare_ops_support_localhost_proxy', { deviceBase: base });
        return typeof address === 'string' && stillValid() ? address : null;
      } catch {
        return null;
      }
    });
    const entry: Entry = { deviceBase: base, generation, promise };
    this.entry = entry;
    void promise.then((address) => {
      if (this.entry !== entry) return;
      if (address === null) this.entry = null;
      else entry.value = address;
    });
    return promise;
  }

  release(): Promise<void> {
    this.generation += 1;
    this.entry = null;
    if (!this.ports.isDesktop()) return Promise.resolve();
    return this.append(async () => {
      try {
        await this.ports.invoke('release_ops_support_localhost_proxy', {});
      } catch {
        // nothing to undo: the host keeps at most one proxy
      }
    });
  }

  cached(base: string): string | undefined {
    const { entry } = this;
    return entry && entry.deviceBase === base && entry.generation === this.generation ? entry.value : undefined;
  }

  /** At page start (forced) and on every device-base change: prepare eagerly, release only on a change. */
  async reconcile(forced = false): Promise<void> {
    const base = this.ports.currentBase();
    const eligible = this.isEligible(base);
    if (forced) {
      this.last = { base, eligible };
      if (eligible) await this.prepare(base);
      return;
    }
    if (this.last && this.last.base === base && this.last.eligible === eligible) {
      if (eligible) await this.prepare(base);
      return;
    }
    this.last = { base, eligible };
    const ticket = ++this.ticket;
    await this.release();
    if (ticket === this.ticket && eligible && this.isEligible(base)) await this.prepare(base);
  }
}
