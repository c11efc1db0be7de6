import { api } from '../../../shell/api';
import { appPlatform, requireAppId, text } from './common';
import type { BridgeMethod, CallContext, Params } from './types';

export const FOREIGN_ACCOUNT_TEXT = '无权操作该账号';

const platformOf = (params: Params, context: CallContext) => text(params.platform) ?? appPlatform(context);

/** An account may be changed only when the device lists it for the shown app. */
async function requireOwnAccount(params: Params, context: CallContext): Promise<string> {
  const appId = requireAppId(context);
  const id = String(params.id ?? '');
  const own = (await api.listConnections(undefined, appId)) as Array<{ id?: unknown }> | null;
  const found = Array.isArray(own) && id !== '' && own.some((account) => String(account?.id) === id);
  if (!found) throw Object.assign(new Error(FOREIGN_ACCOUNT_TEXT), { status: 403 });
  return id;
}

export const accountMethods: Record<string, BridgeMethod> = {
  listAccounts: async (params, context) => api.listConnections(platformOf(params, context), requireAppId(context)),
  bindAccount: async (params, context, deps) =>
    deps.bindAccount({ platform: platformOf(params, context) ?? '', name: text(params.name), appId: requireAppId(context) }),
  createAccount: async (params, context) =>
    api.createConnection({ platform: params.platform, name: text(params.name), app_id: requireAppId(context) }),
  updateAccount: async (params, context) => {
    const id = await requireOwnAccount(params, context);
    return api.updateConnection(id, { name: text(params.name), app_id: requireAppId(context) });
  },
  deleteAccount: async (params, context) => {
    const id = await requireOwnAccount(params, context);
    await api.deleteConnection(id);
    return { deleted: true, id };
  },
  callCapability: async (params, context) => {
    const reply = (await api.invokeCapability(
      String(params.capability ?? ''),
      params.params ?? {},
      params.accountIds ?? [],
      requireAppId(context),
    )) as { result?: unknown } | null;
    return reply?.result;
  },
};
