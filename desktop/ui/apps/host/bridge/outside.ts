import { rewriteRemoteBrowserUrl } from '../../../shell/api';
import type { BridgeMethod } from './types';

export const WEB_ONLY_TEXT = '只允许打开 http/https 链接';
const MAX_SAVED_CHARS = 20_971_520;

export const outsideMethods: Record<string, BridgeMethod> = {
  // the app gets back the address it gave, never the rewritten one that may carry the hub token
  openExternal: async (params, _context, deps) => {
    const given = String(params.url ?? '');
    let target: URL;
    try {
      target = new URL(rewriteRemoteBrowserUrl(given, true));
    } catch {
      throw new Error(WEB_ONLY_TEXT);
    }
    if (target.protocol !== 'http:' && target.protocol !== 'https:') throw new Error(WEB_ONLY_TEXT);
    await deps.openBrowser(target.toString());
    return { opened: true, url: given };
  },

  saveFile: async (params, _context, deps) => {
    const filename = String(params.filename ?? '').replace(/[/\\]/g, '_').trim();
    if (!filename) throw new Error('缺少文件名');
    if (typeof params.content !== 'string') throw new Error('文件内容必须是文本');
    if (params.content.length > MAX_SAVED_CHARS) throw new Error('文件过大');
    const mime = typeof params.mime === 'string' && params.mime ? params.mime : 'application/octet-stream';
    const saved = await deps.save({ filename, bytes: new TextEncoder().encode(params.content), mime });
    return { saved };
  },
};
