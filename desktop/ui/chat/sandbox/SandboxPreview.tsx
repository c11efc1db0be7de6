// The box of a `sandbox-preview` result: the page running on the device, reloadable.
import { useState } from 'react';
import { openBrowserWindow } from '../../shell/host';
import { sandboxFlags, type SandboxResult } from './sandboxResult';

export function SandboxPreview({ result }: { result: SandboxResult }) {
  const [reloads, setReloads] = useState(0);
  // a changed key in the query reloads the page past any cache
  const src = reloads === 0 ? result.url : `${result.url}${result.url.includes('?') ? '&' : '?'}_r=${reloads}`;
  return (
    <div className="my-2 max-w-[48rem] overflow-hidden rounded-lg border border-border" data-card="sandbox-preview">
      <div className="flex flex-wrap items-center gap-2 border-b border-border px-3 py-2 text-sm">
        <span className="font-medium">{result.title}</span>
        {result.kind && <span className="rounded bg-muted px-1.5 text-xs">{result.kind}</span>}
        {result.status && <span className="text-xs text-muted-foreground">{result.status}</span>}
        <span className="flex-1" />
        <button type="button" className="text-xs text-primary hover:underline" onClick={() => setReloads(reloads + 1)}>
          刷新预览
        </button>
        <button type="button" className="text-xs text-primary hover:underline" onClick={() => void openBrowserWindow(result.url)}>
          在新窗口打开
        </button>
      </div>
      <iframe
        key={reloads}
        src={src}
        title="代码沙箱预览"
        className="block h-80 w-full bg-white"
        sandbox={sandboxFlags(result.url, location.origin)}
        referrerPolicy="no-referrer"
      />
      {result.error && <p className="px-3 py-2 text-sm text-red-600 dark:text-red-400">{result.error}</p>}
      {result.logs.length > 0 && (
        <details className="px-3 py-2 text-xs">
          <summary className="cursor-pointer">{`运行日志（${result.logs.length}）`}</summary>
          <pre className="max-h-32 overflow-auto whitespace-pre-wrap">{result.logs.join('\n')}</pre>
        </details>
      )}
    </div>
  );
}
