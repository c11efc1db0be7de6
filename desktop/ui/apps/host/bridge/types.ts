import type { AppToken } from '../../../shell/api';
import type { AppLinkManager } from '../../applink/AppLinkManager';
import type { AppRecord } from '../../appRecord';

export type Params = Record<string, unknown>;

/** Everything a bridge method may use besides its parameters; replaced by doubles in tests. */
export interface BridgeDeps {
  tokens: { get(appId: string): Promise<AppToken> };
  links: AppLinkManager;
  bindAccount(request: { platform: string; name?: string; appId: string }): Promise<unknown>;
  skills: {
    serverSkills(refetch?: boolean): Promise<Array<{ id?: unknown; title?: unknown }>>;
    enabled(): string[];
    toggle(id: string): void;
  };
  openBrowser(url: string): Promise<void>;
  save(request: { filename: string; bytes: Uint8Array; mime?: string }): Promise<boolean>;
  openChat(sessionId: string, agentId: string | null): void;
}

/** The shown app and the message being answered. */
export interface CallContext {
  app: AppRecord | null;
  appId: string | null;
  requestId: string | number;
  eventOrigin: string;
  directOrigin: string | null;
  streams: Map<string | number, AbortController>;
  postStream(event: string, data: unknown): void;
}

export type BridgeMethod = (params: Params, context: CallContext, deps: BridgeDeps) => Promise<unknown>;
