// The artifact panel: the reply's last runnable block running in a runner frame of its own origin.
import { useEffect, useRef, useState } from 'react';
import { openRunner, openRunnerWindow } from '../../runner/runnerFrame';
import { saveOrDownload } from '../../shared/files/saveFile';
import { isDesktop } from '../../shell/host';
import { dialogs } from '../../shell/state';
import { ARTIFACT_FLAGS, artifactPage, startArtifact } from './artifactBundle';
import { useClosedArtifacts } from './closedArtifacts';
import { artifactFileName, type Artifact } from './findArtifact';

const artifactMessage = (artifact: Artifact) => ({ type: 'artifact', language: artifact.language, code: artifact.code });

function RunnerView({ artifact, build }: { artifact: Artifact; build: number }) {
  const host = useRef<HTMLDivElement>(null);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    const parent = host.current;
    if (!parent) return;
    const abort = new AbortController();
    let dispose: (() => void) | undefined;
    setFailed(false);
    openRunner({
      host: 'runner',
      page: artifactPage(artifact.language),
      start: startArtifact,
      parent,
      signal: abort.signal,
      visible: { sandbox: ARTIFACT_FLAGS, title: 'artifact-preview', className: 'block h-full w-full border-0' },
    }).then(
      (session) => {
        dispose = session.dispose;
        session.port.postMessage(artifactMessage(artifact));
      },
      () => !abort.signal.aborted && setFailed(true),
    );
    return () => {
      abort.abort();
      dispose?.();
    };
  }, [artifact, build]);
  return (
    <div ref={host} className="relative min-h-0 flex-1 bg-white" data-testid="artifact-frame-host">
      {failed && <p className="p-3 text-sm text-zinc-700">预览加载失败</p>}
    </div>
  );
}

/** A browser window of the runner page, given the artifact once it has started. */
function openArtifactWindow(artifact: Artifact): Promise<void> {
  return openRunnerWindow({ host: 'runner', page: artifactPage(artifact.language), start: startArtifact }).then((session) => {
    session.port.postMessage(artifactMessage(artifact));
  });
}

export function ArtifactPanel({ artifact }: { artifact: Artifact }) {
  const close = useClosedArtifacts((state) => state.close);
  const [build, setBuild] = useState(0);
  const [full, setFull] = useState(false);
  const download = async () => {
    try {
      await saveOrDownload({ filename: artifactFileName(artifact.language), bytes: new TextEncoder().encode(artifact.code), mime: 'text/plain' });
    } catch (error) {
      void dialogs.alert('下载失败', error instanceof Error ? error.message : String(error));
    }
  };
  // pages cannot open windows in the desktop host: there the same runner page fills the window
  const openWindow = () => (isDesktop() ? setFull(true) : void openArtifactWindow(artifact).catch(() => setFull(true)));
  const button = 'rounded border border-border px-2 py-0.5 text-xs';
  return (
    <aside className="absolute inset-y-0 right-0 z-20 flex w-[44%] min-w-[340px] max-w-[680px] flex-col border-l border-border bg-background" data-testid="artifact-panel">
      <div className="flex flex-wrap items-center gap-2 border-b border-border p-2 text-sm">
        <span className="font-medium">Artifacts · 预览</span>
        <span className="rounded bg-muted px-1.5 text-xs">{artifact.language}</span>
        <span className="flex-1" />
        <button type="button" className={button} onClick={() => setBuild(build + 1)}>刷新</button>
        <button type="button" className={button} onClick={() => void download()}>下载源码</button>
        <button type="button" className={button} onClick={openWindow}>新窗口打开</button>
        <button type="button" className={button} onClick={() => close(artifact.messageId)}>关闭</button>
      </div>
      {!full && <RunnerView artifact={artifact} build={build} />}
      {full && (
        <div className="fixed inset-0 z-[120] flex flex-col bg-background" data-testid="artifact-window">
          <div className="flex justify-end border-b border-border p-2">
            <button type="button" className={button} onClick={() => setFull(false)}>关闭</button>
          </div>
          <RunnerView artifact={artifact} build={build} />
        </div>
      )}
    </aside>
  );
}
