// Uploads of the file workspace: one file at a time into the open library (or none), counted on
// the progress card; a failure is counted and the run goes on. A finished card resets after 3 s
// (6 s with failures) unless a newer run started.
import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useReducer, useRef } from 'react';
import { api, fetchBytes } from '../../shell/api';
import { failureMessage } from '../common/failure';
import { IDLE, progressReducer, resetDelayMs, type UploadSource } from './uploadProgress';
import { urlFileName } from './fileRules';

type Action = Parameters<typeof progressReducer>[1] | { type: 'reset' };

const reducer = (state: typeof IDLE, action: Action) => (action.type === 'reset' ? IDLE : progressReducer(state, action));

export function useUploadRun(libId: string | null) {
  const client = useQueryClient();
  const [record, dispatch] = useReducer(reducer, IDLE);
  const runId = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);

  const refresh = useCallback(() => client.invalidateQueries({ queryKey: ['files'] }), [client]);

  const finish = useCallback(
    (id: number, failed: number, keep = false) => {
      dispatch({ type: 'finish', at: Date.now() });
      void refresh();
      if (keep) return;
      if (timer.current) clearTimeout(timer.current);
      timer.current = setTimeout(() => runId.current === id && dispatch({ type: 'reset' }), resetDelayMs({ ...IDLE, failed }));
    },
    [refresh],
  );

  const upload = useCallback(
    async (files: File[], source: UploadSource) => {
      if (!files.length) return;
      const id = ++runId.current;
      dispatch({ type: 'start', source, total: files.length, firstName: files[0].name });
      let failed = 0;
      for (const [index, file] of files.entries()) {
        dispatch({ type: 'file', index, name: file.name });
        try {
          await api.uploadFile(file, libId, (p) => dispatch({ type: 'bytes', loaded: p.loaded, total: p.total, percent: p.percent }));
          dispatch({ type: 'done' });
        } catch (error) {
          failed += 1;
          dispatch({ type: 'failed', name: file.name, message: failureMessage(error, '上传失败') });
        }
      }
      finish(id, failed);
    },
    [libId, finish],
  );

  /** Fetches a web address without any device credential and uploads its body. */
  const uploadFromAddress = useCallback(
    async (address: string) => {
      const id = ++runId.current;
      const name = urlFileName(address);
      dispatch({ type: 'start', source: 'url', total: 1, firstName: name });
      dispatch({ type: 'file', index: 0, name });
      try {
        const reply = await fetchBytes(address, { onProgress: (loaded, total) => dispatch({ type: 'bytes', loaded, total, percent: total ? Math.min(100, Math.round((loaded / total) * 100)) : 0 }) });
        if (!reply.ok) throw new Error(`下载失败（${reply.status}）`);
        const file = new File([reply.blob], name, { type: reply.type.split(';')[0] || reply.blob.type });
        await api.uploadFile(file, libId, (p) => dispatch({ type: 'bytes', loaded: p.loaded, total: p.total, percent: p.percent }));
        dispatch({ type: 'done' });
        finish(id, 0);
      } catch (error) {
        dispatch({ type: 'failed', name, message: failureMessage(error, '上传失败') });
        finish(id, 1, true);
      }
    },
    [libId, finish],
  );

  return { record, upload, uploadFromAddress, close: () => dispatch({ type: 'reset' }) };
}
