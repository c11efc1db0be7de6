// The full-page viewer of one device file, with the writing assistant beside it.
import { ArrowLeft, MoreHorizontal, PanelRightOpen } from 'lucide-react';
import { lazy, Suspense, useEffect, useState, type ReactNode } from 'react';
import { fetchBytes, fileRawUrl } from '../../shell/api';
import { exportDeviceFile } from '../files/exportDownload';
import { LazyMarkdown } from '../markdown';
import { extensionOf } from '../preview/kinds';
import { MediaPlayer } from './MediaPlayer';
import { viewerKind, type ViewerKind } from './viewerKind';
import { WritingPanel } from './WritingPanel';

const PdfView = lazy(() => import('../preview/views/PdfView').then((module) => ({ default: module.PdfView })));
const WordView = lazy(() => import('../preview/views/WordView').then((module) => ({ default: module.WordView })));
const SlideDeck = lazy(() => import('../preview/views/SlideDeck').then((module) => ({ default: module.SlideDeck })));
const SheetTables = lazy(() => import('./SheetTables').then((module) => ({ default: module.SheetTables })));

export interface ViewerFile {
  id: string;
  name: string;
  mime?: string;
  size?: number;
  oss_url?: string;
}

export interface ResourceViewerProps {
  file: ViewerFile;
  onBack: () => void;
  onChunk?: () => void;
  onDelete?: () => void;
  modelName?: string;
}

type Bytes = { state: 'loading' } | { state: 'failed' } | { state: 'ready'; blob: Blob };

/** The file's bytes with the device's headers (never a link carrying the hub token). */
function useFileBytes(fileId: string, wanted: boolean): Bytes {
  const [bytes, setBytes] = useState<Bytes>({ state: 'loading' });
  useEffect(() => {
    if (!wanted) return;
    const abort = new AbortController();
    setBytes({ state: 'loading' });
    fetchBytes(fileRawUrl(fileId), { signal: abort.signal }).then(
      (reply) => setBytes(reply.ok ? { state: 'ready', blob: reply.blob } : { state: 'failed' }),
      () => !abort.signal.aborted && setBytes({ state: 'failed' }),
    );
    return () => abort.abort();
  }, [fileId, wanted]);
  return bytes;
}

function TextBody({ blob }: { blob: Blob }) {
  const [text, setText] = useState<string | null>(null);
  useEffect(() => {
    void blob.text().then(setText, () => setText(''));
  }, [blob]);
  return text === null ? <p className="text-sm text-muted-foreground">加载中…</p> : <LazyMarkdown text={text} />;
}

const FETCHED: ViewerKind[] = ['pdf', 'word', 'slides', 'excel', 'spreadsheet', 'text'];

function officeFailure(file: ViewerFile, kind: ViewerKind, download: ReactNode) {
  const binary = kind === 'slides' || extensionOf(file.name) === 'doc';
  return (
    <p className="text-sm">
      {`无法在此预览「${file.name}」${binary ? '（旧版二进制格式暂不支持纯前端预览）' : ''},可下载后用本地办公软件打开`}
      {download}
    </p>
  );
}

function Body({ file, kind, download }: { file: ViewerFile; kind: ViewerKind; download: ReactNode }) {
  const bytes = useFileBytes(file.id, FETCHED.includes(kind));
  if (kind === 'image')
    return (
      <div className="flex h-full items-center justify-center" onContextMenu={(event) => event.preventDefault()}>
        <img src={fileRawUrl(file.id)} alt={file.name} className="max-h-full max-w-full object-contain" />
      </div>
    );
  if (kind === 'video' || kind === 'audio') return <MediaPlayer kind={kind} fileId={file.id} size={file.size} ossUrl={file.oss_url} />;
  if (kind === 'other') return <p className="text-sm">{`暂不支持预览「${(extensionOf(file.name) || '文件').toUpperCase()}」类型`}{download}</p>;
  if (bytes.state === 'loading') return <p className="text-sm text-muted-foreground">{kind === 'word' || kind === 'slides' || kind === 'excel' ? ' 正在解析文档…' : '加载中…'}</p>;
  if (bytes.state === 'failed') {
    if (kind === 'text') return <p className="text-sm">无法读取文件内容</p>;
    if (kind === 'spreadsheet') return <p className="text-sm">无法读取表格内容</p>;
    return officeFailure(file, kind, download);
  }
  if (kind === 'word' && extensionOf(file.name) === 'doc') return officeFailure(file, kind, download);
  if (kind === 'slides' && extensionOf(file.name) === 'ppt') return officeFailure(file, kind, download);
  switch (kind) {
    case 'pdf':
      return <PdfView blob={bytes.blob} name={file.name} />;
    case 'word':
      return <WordView blob={bytes.blob} />;
    case 'slides':
      return <SlideDeck blob={bytes.blob} failure={officeFailure(file, kind, download)} />;
    case 'excel':
    case 'spreadsheet':
      return <SheetTables blob={bytes.blob} name={file.name} />;
    default:
      return <TextBody blob={bytes.blob} />;
  }
}

export function ResourceViewer({ file, onBack, onChunk, onDelete, modelName }: ResourceViewerProps) {
  const [panel, setPanel] = useState(true);
  const [menu, setMenu] = useState(false);
  const kind = viewerKind(file.name, file.mime);
  const download = () => void exportDeviceFile({ id: file.id, name: file.name });
  const downloadLink = (
    <button type="button" className="text-primary hover:underline" onClick={download}>
      {' 下载文件'}
    </button>
  );
  const item = 'block w-full px-3 py-1.5 text-left text-sm hover:bg-muted';
  return (
    <div className="flex h-full min-h-0 bg-background text-foreground" data-testid="resource-viewer" data-kind={kind}>
      <div className="flex min-w-0 flex-1 flex-col">
        <header className="flex items-center gap-2 border-b border-border px-3 py-2">
          <button type="button" onClick={onBack} className="flex items-center gap-1 text-sm">
            <ArrowLeft size={16} />
            返回
          </button>
          <span className="min-w-0 flex-1 truncate text-sm font-medium">{file.name}</span>
          <div className="relative">
            <button type="button" aria-label="更多" title="更多" onClick={() => setMenu(!menu)}>
              <MoreHorizontal size={18} />
            </button>
            {menu && (
              <div role="menu" className="absolute right-0 z-10 mt-1 w-32 rounded-md border border-border bg-popover py-1 shadow" onClick={() => setMenu(false)}>
                <button type="button" role="menuitem" className={item} onClick={download}> 下载</button>
                <button type="button" role="menuitem" className={item} onClick={onChunk}> 分块</button>
                <button type="button" role="menuitem" className={`${item} text-red-600`} onClick={onDelete}> 删除</button>
              </div>
            )}
          </div>
          {!panel && (
            <button type="button" onClick={() => setPanel(true)} className="flex items-center gap-1 text-xs">
              <PanelRightOpen size={16} />
              展开文稿助理
            </button>
          )}
        </header>
        <main className="min-h-0 flex-1 overflow-auto p-4">
          <Suspense fallback={<p className="text-sm text-muted-foreground">加载中…</p>}>
            <Body file={file} kind={kind} download={downloadLink} />
          </Suspense>
        </main>
      </div>
      {panel && <WritingPanel modelName={modelName} onCollapse={() => setPanel(false)} />}
    </div>
  );
}
