// The uploaded source of a text file, read as text through the device byte fetch.
import { useEffect, useState } from 'react';
import { fetchBytes } from '../../shell/api';
import { path } from '../../shell/device/path';
import type { KnowledgeFile } from '../common/records';
import { hasTextPreview } from './chunkView';

export type SourceState =
  | { kind: 'none' }
  | { kind: 'loading' }
  | { kind: 'failed'; message: string }
  | { kind: 'text'; text: string };

export function useSourceText(file: KnowledgeFile): SourceState {
  const previewable = hasTextPreview(file);
  const [state, setState] = useState<SourceState>(previewable ? { kind: 'loading' } : { kind: 'none' });
  useEffect(() => {
    if (!previewable) return;
    const abort = new AbortController();
    fetchBytes(path`/api/files/${file.id}/raw`, { signal: abort.signal })
      .then(async (reply) => {
        if (!reply.ok) return setState({ kind: 'failed', message: `原文读取失败（${reply.status}）` });
        setState({ kind: 'text', text: await reply.blob.text() });
      })
      .catch(() => !abort.signal.aborted && setState({ kind: 'failed', message: '无法读取原文' }));
    return () => abort.abort();
  }, [file.id, previewable]);
  return state;
}
