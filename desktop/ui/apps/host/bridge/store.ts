import { api } from '../../../shell/api';
import { requireAppId } from './common';
import type { BridgeMethod, Params } from './types';

const key = (params: Params) => String(params.key ?? '');

export const storeMethods: Record<string, BridgeMethod> = {
  kvList: async (_params, context) => api.appKvList(requireAppId(context)),
  kvGet: async (params, context) => api.appKvGet(requireAppId(context), key(params)),
  kvSet: async (params, context) => api.appKvSet(requireAppId(context), key(params), params.value ?? ''),
  kvDelete: async (params, context) => api.appKvDelete(requireAppId(context), key(params)),

  listMediaAssets: async (params) => {
    const files = (await api.listFiles(typeof params.libId === 'string' ? params.libId : undefined)) as unknown;
    const list = Array.isArray(files) ? (files as Array<Record<string, unknown>>) : [];
    const wanted = (mime: string) =>
      params.kind === 'image' ? mime.startsWith('image/') : params.kind === 'video' ? mime.startsWith('video/') : /^(image|video)\//.test(mime);
    return list
      .filter((file) => wanted(String(file.mime ?? '')))
      .map((file) => ({
        id: file.id,
        name: file.name,
        size: file.size,
        mime: file.mime,
        path: file.path,
        lib_id: file.lib_id,
        created_at: file.created_at,
        raw_url: `/api/files/${encodeURIComponent(String(file.id))}/raw`,
        asset_ref: `file:${String(file.id)}`,
      }));
  },
};
