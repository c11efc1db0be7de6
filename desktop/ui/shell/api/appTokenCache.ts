import { onAccountSwitch } from '../session/accountSwitch';

// Short-lived app tokens, minted on the device with the user's session and handed to framed apps.
// One per app id; a token that has under 30 s left is minted again, and none outlives the account.

const RENEW_BEFORE_MS = 30_000;
const DEFAULT_LIFETIME_MS = 300_000;

export interface AppToken {
  token: string;
  /** Expiry in milliseconds. */
  exp: number;
}

export type TokenMinter = (appId: string) => Promise<unknown>;

export class AppTokenCache {
  private readonly tokens = new Map<string, AppToken>();

  constructor(
    private readonly mint: TokenMinter,
    private readonly now: () => number = Date.now,
  ) {}

  /** A token with at least 30 s left; concurrent mints may both run, and the last one kept wins. */
  async get(appId: string): Promise<AppToken> {
    const cached = this.tokens.get(appId);
    if (cached?.token && cached.exp - this.now() >= RENEW_BEFORE_MS) return cached;
    const reply = (await this.mint(appId)) as { token?: unknown; expires_at?: unknown } | null;
    const token = typeof reply?.token === 'string' ? reply.token : '';
    if (!token) throw new Error('应用令牌获取失败');
    const seconds = Number(reply?.expires_at);
    const entry = { token, exp: Number.isFinite(seconds) && seconds > 0 ? seconds * 1000 : this.now() + DEFAULT_LIFETIME_MS };
    this.tokens.set(appId, entry);
    return entry;
  }

  clear(): void {
    this.tokens.clear();
  }
}

let shared: AppTokenCache | null = null;

/** The page's one cache, emptied whenever the signed-in user changes. */
export function appTokenCache(mint: TokenMinter): AppTokenCache {
  if (!shared) {
    const cache = new AppTokenCache(mint);
    onAccountSwitch(() => cache.clear());
    shared = cache;
  }
  return shared;
}
