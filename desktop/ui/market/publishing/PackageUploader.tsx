// "上传应用包": a built package from a file, a drop on the zone or a desktop drop, uploaded and registered.
import { useEffect, useRef, useState } from 'react';
import { api } from '../../shell/api';
import { onFileDrop, readDroppedFile, toCssPoint } from '../../shell/host';
import { dialogs, notices } from '../../shell/state';
import { sha256Hex } from '../../shared/sha256';
import { errorText } from '../errorText';
import { versionError } from '../projects/validation';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import { scaffoldSlug, type Runtime } from './appManifest';
import { putToStorage } from './ossUpload';
import { droppedName, isPackageName, uploadPackage, type MarketAnswer } from './packageUpload';
import { saveScaffold } from './saveScaffold';

export interface UploadTarget {
  id: string | number;
  identifier: string;
  revision?: number | string;
}

const SCAFFOLDS: [Runtime, string][] = [
  ['node20', 'Node.js'],
  ['python312', 'Python'],
  ['go', 'Go'],
];

const ARCHES = [
  { value: 'any', label: 'any（脚本/跨架构）' },
  { value: 'amd64', label: 'amd64' },
  { value: 'arm64', label: 'arm64' },
];

/** Listens for desktop drops on the zone while mounted. */
function useDesktopDrop(zone: React.RefObject<HTMLElement | null>, onPath: (path: string) => void) {
  const latest = useRef(onPath);
  latest.current = onPath;
  useEffect(() => {
    let stop: (() => void) | null = null;
    let closed = false;
    void onFileDrop((event) => {
      if (event.type !== 'drop' || !event.paths?.length || !event.position || !zone.current) return;
      const point = toCssPoint(event.position);
      const box = zone.current.getBoundingClientRect();
      if (point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom) latest.current(event.paths[0]);
    }).then((unlisten) => (closed ? unlisten() : (stop = unlisten)));
    return () => {
      closed = true;
      stop?.();
    };
  }, [zone]);
}

export function PackageUploader({ project, onUploaded }: { project: UploadTarget; onUploaded(project: unknown): void }) {
  const [version, setVersion] = useState('');
  const [versionLeft, setVersionLeft] = useState(false);
  const [arch, setArch] = useState('any');
  const [file, setFile] = useState<File | null>(null);
  const [status, setStatus] = useState('');
  const [busy, setBusy] = useState(false);
  const zone = useRef<HTMLLabelElement>(null);
  const picker = useRef<HTMLInputElement>(null);

  useDesktopDrop(zone, (path) => {
    setStatus('正在读取应用包…');
    readDroppedFile(path)
      .then((bytes) => {
        setFile(new File([bytes as BlobPart], droppedName(path), { type: 'application/gzip' }));
        setStatus('');
      })
      .catch((error: unknown) => {
        setStatus(`读取失败：${errorText(error)}`);
        void dialogs.alert('读取应用包失败', errorText(error));
      });
  });

  const upload = async () => {
    if (versionError(version)) return void dialogs.alert('版本号无效', versionError(version)!);
    if (!file) return void dialogs.alert('请选择', '请选择应用包 .tar.gz 文件。');
    setBusy(true);
    try {
      const updated = await uploadPackage(
        { file, version: version.trim(), arch, revision: project.revision },
        {
          hash: sha256Hex,
          uploadUrl: (record) => api.market.dev.appUploadURL(project.id, record) as Promise<MarketAnswer>,
          put: putToStorage,
          addVersion: (record, revision) => api.market.dev.addAppVersion(project.id, record, revision) as Promise<MarketAnswer>,
          onStep: (step, percent) => setStatus(step === '直传 OSS…' && percent !== undefined ? `上传中 ${percent}%` : step),
        },
      );
      setFile(null);
      setStatus('');
      notices.success('已上传', `版本 ${version.trim()} (${arch}) 已登记，可提交审核。`);
      onUploaded(updated);
    } catch (error) {
      setStatus('');
      await dialogs.alert('上传失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const shownVersionError = versionLeft ? versionError(version) : null;
  return (
    <section className="flex flex-col gap-3 rounded-lg border border-border p-4" data-testid="package-uploader">
      <div>
        <h3 className="text-sm font-semibold text-foreground">上传应用包</h3>
        <p className="text-xs text-muted-foreground">选择编译打包好的 .tar.gz（含 app.json），上传后将自动校验并登记版本。</p>
      </div>
      <div className="flex gap-2">
        <label className="flex flex-1 flex-col gap-1 text-sm">
          <input className={fieldClass} placeholder="版本号（如 0.1.0）" aria-label="版本号" value={version} onChange={(event) => setVersion(event.target.value)} onBlur={() => setVersionLeft(true)} />
          {shownVersionError && <span className="text-xs text-red-600 dark:text-red-400">{shownVersionError}</span>}
        </label>
        <select className={`${fieldClass} w-48`} aria-label="架构" value={arch} onChange={(event) => setArch(event.target.value)}>
          {ARCHES.map((entry) => (
            <option key={entry.value} value={entry.value}>
              {entry.label}
            </option>
          ))}
        </select>
      </div>
      <label
        ref={zone}
        data-testid="package-zone"
        className="flex cursor-pointer flex-col items-center gap-1 rounded-lg border border-dashed border-border p-6 text-center text-sm"
        onDragOver={(event) => event.preventDefault()}
        onDrop={(event) => {
          event.preventDefault();
          const dropped = event.dataTransfer.files[0];
          if (dropped && isPackageName(dropped.name)) setFile(dropped);
        }}
      >
        <span className="font-medium text-foreground">{file ? file.name : '选择或拖入应用包'}</span>
        <span className="text-xs text-muted-foreground">支持 .tar.gz，包根目录需包含 app.json。上传过程会自动计算文件校验值。</span>
        <input
          ref={picker}
          type="file"
          hidden
          accept=".gz,.tgz,.tar.gz,application/gzip"
          onChange={(event) => {
            setFile(event.target.files?.[0] ?? null);
            event.target.value = '';
          }}
        />
      </label>
      {status && <p className="text-xs text-muted-foreground" data-testid="upload-status">{status}</p>}
      <div className="flex flex-wrap items-center gap-2">
        <button type="button" className={primaryButton} disabled={busy} onClick={() => void upload()}>
          上传并登记版本
        </button>
        {SCAFFOLDS.map(([runtime, label]) => (
          <button key={runtime} type="button" className={plainButton} onClick={() => void saveScaffold(scaffoldSlug(project.identifier), runtime)}>
            {label}
          </button>
        ))}
      </div>
    </section>
  );
}
