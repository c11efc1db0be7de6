import { useEffect, useMemo, useState } from 'react';
import { api, fetchDeviceBlob, fileIdFromRawUrl, fileRawUrl } from '../../shell/api';
import { notices } from '../../shell/state';
import { saveFileAs } from '../../shared/files/saveFile';
import type { CanvasRecord } from '../documents/types';
import { deleteNodes } from '../editor/state/deleteNodes';
import { editCanvas } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { addShot, applyStoryboard, deriveCanvas, setDirectorMode } from './directorActions';
import { exportFilm, type FilmExportDeps } from './exportFilm';
import { DirectorNodePanel } from './DirectorNodePanel';
import { ImportScriptDialog } from './ImportScriptDialog';
import { LIBRARIES, type LibraryKind } from './libraries';
import { addDirectorNode, LibraryPanel } from './Libraries';
import { SequencePreview } from './SequencePreview';
import { ShotPanel } from './ShotPanel';
import { ShotStrip } from './ShotStrip';
import { StripLinks } from './StripLinks';
import { hasVideo, isDirectorKind, shotsInOrder } from './shotNodes';

const button = 'rounded-md border border-[var(--ic-node-border)] px-2 py-0.5 text-xs disabled:opacity-50';

const exportDeps: FilmExportDeps = {
  concat: (ids, name, srt) => api.concatVideos(ids, name, srt),
  fileBlob: (id) => fetchDeviceBlob(fileRawUrl(id)),
  save: saveFileAs,
  progress: (text) => notices.info(text),
  warn: (text) => notices.info(text),
};

function ExportMenu({ record }: { record: CanvasRecord }) {
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const run = async (burn: boolean) => {
    setOpen(false);
    setBusy(true);
    const outcome = await exportFilm(record.nodes, record.title, burn, exportDeps, fileIdFromRawUrl);
    setBusy(false);
    if (outcome.ok) notices.success(outcome.message);
    else notices.error(outcome.message);
  };
  return (
    <span className="relative">
      <button type="button" className={button} title="按顺序合并全部已生成镜头并导出 mp4" disabled={busy} onClick={() => setOpen(!open)}>
        合并导出
      </button>
      {open && (
        <span role="menu" className="absolute bottom-full right-0 mb-1 flex w-56 flex-col rounded-md border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] py-1 shadow-lg">
          <button type="button" role="menuitem" className="px-3 py-1 text-left" onClick={() => void run(false)}>
            导出成片(附 SRT 字幕文件)
          </button>
          <button type="button" role="menuitem" className="px-3 py-1 text-left" onClick={() => void run(true)}>
            导出并烧录字幕(ffmpeg 硬字幕)
          </button>
        </span>
      )}
    </span>
  );
}

/** Director mode on an open canvas: derivations, the mode switch, script import, the shot strip and its panels. */
export default function DirectorLayer({ record, readOnly }: { record: CanvasRecord; readOnly: boolean }) {
  const isDragging = useEditorStore((s) => s.isDragging);
  const dialogNodeId = useEditorStore((s) => s.dialogNodeId);
  const dialogNode = dialogNodeId ? record.nodes.find((n) => n.id === dialogNodeId && isDirectorKind(n.type)) : undefined;
  const [panelShotId, setPanelShotId] = useState<string | null>(null);
  const [previewing, setPreviewing] = useState(false);
  const [importing, setImporting] = useState(false);
  const [library, setLibrary] = useState<LibraryKind | null>(null);
  const shots = useMemo(() => shotsInOrder(record.nodes), [record.nodes]);
  const panelShot = panelShotId ? shots.find((s) => s.id === panelShotId) : undefined;
  const withVideo = shots.filter((s) => hasVideo(s.metadata));

  useEffect(() => {
    if (!readOnly && !isDragging) deriveCanvas(record.id);
  }, [record.id, record.nodes, record.connections, readOnly, isDragging]);

  useEffect(() => {
    if (readOnly) return;
    useEditorStore.setState({
      applyStoryboard: (shots, options) => {
        const result = applyStoryboard(record.id, shots, options);
        if (result.message) notices.success(result.message);
        return result;
      },
    });
    return () => useEditorStore.setState({ applyStoryboard: null });
  }, [record.id, readOnly]);

  const toggle = () => {
    const outcome = setDirectorMode(record.id, !record.directorMode);
    if (!outcome.ok) notices.error(outcome.message);
  };
  const removeShot = (shotId: string) => {
    editCanvas(record.id, (r) => {
      const after = deleteNodes({ nodes: r.nodes, connections: r.connections }, [shotId]);
      return { nodes: after.nodes, connections: after.connections };
    });
    if (panelShotId === shotId) setPanelShotId(null);
  };

  return (
    <>
      <div className="absolute right-3 top-14 z-10 flex gap-1" data-testid="director-controls">
        <button type="button" className={button} aria-pressed={record.directorMode} disabled={readOnly} onClick={toggle}>
          导演台
        </button>
        <button type="button" className={button} disabled={readOnly} onClick={() => setImporting(true)}>
          导入分镜
        </button>
        {record.directorMode &&
          LIBRARIES.map((l) => (
            <span key={l.kind} className="flex gap-1">
              {!readOnly && (
                <button type="button" className={button} onClick={() => addDirectorNode(record.id, l.kind)}>
                  {l.tool}
                </button>
              )}
              <button type="button" className={button} aria-pressed={library?.kind === l.kind} onClick={() => setLibrary(library?.kind === l.kind ? null : l)}>
                {l.title}
              </button>
            </span>
          ))}
      </div>
      {record.directorMode && library && <LibraryPanel record={record} library={library} readOnly={readOnly} onClose={() => setLibrary(null)} />}
      {record.directorMode && <StripLinks record={record} />}
      {record.directorMode && (
        <ShotStrip canvasId={record.id} shots={shots} canvasScale={record.viewport.k} readOnly={readOnly} onOpen={setPanelShotId} onDelete={removeShot}>
          {!readOnly && (
            <button type="button" className={button} onClick={() => addShot(record.id)}>
              添加镜头
            </button>
          )}
          <button type="button" className={button} title={withVideo.length ? '从头连播已生成的镜头' : '还没有已生成的镜头'} disabled={!withVideo.length} onClick={() => setPreviewing(true)}>
            预览
          </button>
          <ExportMenu record={record} />
        </ShotStrip>
      )}
      {dialogNode && (
        <DirectorNodePanel key={dialogNode.id} record={record} node={dialogNode} readOnly={readOnly} onClose={() => useEditorStore.setState({ dialogNodeId: null })} />
      )}
      {panelShot && <ShotPanel key={panelShot.id} record={record} shot={panelShot} readOnly={readOnly} onClose={() => setPanelShotId(null)} />}
      {previewing && <SequencePreview shots={withVideo} onClose={() => setPreviewing(false)} />}
      {importing && <ImportScriptDialog canvasId={record.id} onClose={() => setImporting(false)} />}
    </>
  );
}
