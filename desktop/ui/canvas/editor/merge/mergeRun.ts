import { api, fetchDeviceBlob, fileRawUrl } from '../../../shell/api';
import { notices } from '../../../shell/state';
import { makeNode } from '../../documents/nodeTypes';
import { measureMedia } from '../../storage/media';
import { editCanvas, latestCanvas, updateNode } from '../state/canvasEdits';
import { fittedVideoBox, mergeInputs, mergeTarget, MERGED_NAME, videoFileId } from './mergeList';

export const TOO_FEW_TEXT = '至少连入 2 个视频再合并';
export const NOT_SYNCED_TEXT = '有视频还没同步到资源库,稍候再试';

const setMetadata = (canvasId: string, id: string, metadata: Record<string, unknown>) =>
  updateNode(canvasId, id, (n) => ({ ...n, metadata: { ...n.metadata, ...metadata } }));

/** Joins the connected videos on the device, in list order, into the target video node. */
export async function runMerge(canvasId: string, nodeId: string): Promise<void> {
  const record = latestCanvas(canvasId);
  const node = record?.nodes.find((n) => n.id === nodeId);
  if (!record || !node) return;
  const inputs = mergeInputs(record, nodeId);
  if (inputs.length < 2) {
    notices.info(TOO_FEW_TEXT);
    return;
  }
  const ids = inputs.map(videoFileId);
  if (ids.some((id) => !id)) {
    notices.error(NOT_SYNCED_TEXT);
    return;
  }
  const target = mergeTarget(node, `video-${Date.now()}-merge`, (type, id, at) => makeNode(type, id, at));
  editCanvas(canvasId, (latest) => ({
    nodes: [...latest.nodes, ...(target.add ? [target.add] : [])],
    connections: [...latest.connections, ...(target.connection ? [target.connection] : [])],
  }));
  setMetadata(canvasId, target.id, { status: 'loading', errorDetails: undefined });
  try {
    const answer = (await api.concatVideos(ids as string[], MERGED_NAME)) as { file?: unknown } | null;
    const file = answer?.file;
    const fileId = typeof file === 'string' && file.startsWith('file:') ? file.slice(5) : '';
    if (!fileId) throw new Error('');
    const measured = await fetchDeviceBlob(fileRawUrl(fileId)).then((blob) => measureMedia(blob, 'video')).catch(() => ({}) as Awaited<ReturnType<typeof measureMedia>>);
    updateNode(canvasId, target.id, (n) => ({
      ...n,
      ...fittedVideoBox(measured),
      metadata: {
        ...n.metadata,
        content: fileRawUrl(fileId),
        storageKey: `file:${fileId}`,
        mimeType: 'video/mp4',
        status: 'success',
        errorDetails: undefined,
        ...(measured.durationMs !== undefined ? { durationMs: measured.durationMs } : {}),
        ...(measured.width && measured.height ? { naturalWidth: measured.width, naturalHeight: measured.height } : {}),
      },
    }));
  } catch (error) {
    setMetadata(canvasId, target.id, { status: 'error', errorDetails: error instanceof Error && error.message ? error.message : '合并失败' });
  }
}
