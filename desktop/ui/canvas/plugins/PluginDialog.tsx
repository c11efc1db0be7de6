// "节点插件": the official registry, local plug-ins and plug-ins installed from an address.
import { useCallback, useEffect, useState } from 'react';
import { Puzzle } from 'lucide-react';
import { ChromeDialog } from '../chrome/ChromeDialog';
import { fetchRegistry } from './install';
import { installAndTell, readInstalled, switchAndTell, uninstallAfterAsking } from './pageActions';
import type { PluginRecord } from './pluginRecords';
import { localRecords, officialRows, TAB_LABELS, thirdPartyRecords, visibleTabs, type OfficialRow, type PluginTab } from './pluginRows';
import { iconOf } from './protocol';
import { pluginRegistryBase } from './registryBase';
import { versionStep, type RegistryEntry } from './registry';
import { startPluginsOnce } from './startup';

const WARNING = '插件代码会在当前页面内直接执行，可访问本地数据（包含 AI API Key）。请仅安装你信任来源的插件。';
const smallButton = 'rounded-md border border-border px-2 py-1 text-xs hover:bg-muted disabled:opacity-50';

function PluginIcon({ icon }: { icon: string }) {
  const shown = iconOf(icon);
  if (shown && 'image' in shown) return <img src={shown.image} alt="" className="size-6 rounded object-cover" referrerPolicy="no-referrer" />;
  return <span className="flex size-6 items-center justify-center text-base">{shown ? shown.text : <Puzzle size={16} />}</span>;
}

type Registry = { state: 'loading' } | { state: 'failed'; message: string } | { state: 'ready'; entries: RegistryEntry[] };

interface RowProps {
  icon?: string;
  name: string;
  version: string;
  detail: string;
  children: React.ReactNode;
}

function Row({ icon = '', name, version, detail, children }: RowProps) {
  return (
    <li data-testid="plugin-row" data-plugin-name={name} className="flex items-center gap-3 rounded-md border border-border p-2">
      <PluginIcon icon={icon} />
      <div className="min-w-0 flex-1">
        <div className="flex items-baseline gap-2 text-sm font-medium">
          <span className="truncate">{name}</span>
          <span className="text-xs text-muted-foreground">v{version}</span>
        </div>
        <div className="truncate text-xs text-muted-foreground" title={detail}>{detail}</div>
      </div>
      <div className="flex shrink-0 items-center gap-2">{children}</div>
    </li>
  );
}

interface InstalledControlsProps {
  record: PluginRecord;
  /** Set on official plug-ins: the registry's newer version. */
  newer?: boolean;
  busy: boolean;
  run(action: () => Promise<unknown>): void;
}

function InstalledControls({ record, newer = false, busy, run }: InstalledControlsProps) {
  return (
    <>
      <label className="flex items-center gap-1 text-xs">
        <input type="checkbox" role="switch" aria-label={`启用 ${record.name}`} checked={record.enabled} disabled={busy} onChange={(e) => run(() => switchAndTell(record, e.target.checked))} />
        {record.enabled ? '已启用' : '已禁用'}
      </label>
      {!record.local && (
        <>
          <button type="button" className={smallButton} disabled={busy} onClick={() => run(() => installAndTell(record.url, 'update', record.official))}>
            {newer ? '有新版本，点击升级' : '从来源更新'}
          </button>
          <button type="button" className={smallButton} disabled={busy} onClick={() => run(() => uninstallAfterAsking(record.id))}>
            卸载
          </button>
        </>
      )}
    </>
  );
}

function OfficialRowView({ row, busy, run }: { row: OfficialRow; busy: boolean; run: InstalledControlsProps['run'] }) {
  const { entry, installed, newer } = row;
  return (
    <Row icon={entry.icon} name={entry.name} version={installed ? versionStep(installed.version, entry.version) : entry.version} detail={entry.description || entry.url}>
      {newer && <span className="text-xs text-amber-600 dark:text-amber-400">有新版本可升级</span>}
      {installed ? (
        <InstalledControls record={installed} newer={newer} busy={busy} run={run} />
      ) : (
        <button type="button" className={smallButton} disabled={busy} onClick={() => run(() => installAndTell(entry.url, 'official', true))}>
          安装
        </button>
      )}
    </Row>
  );
}

function OfficialTab({ list, busy, run }: { list: PluginRecord[]; busy: boolean; run: InstalledControlsProps['run'] }) {
  const [registry, setRegistry] = useState<Registry>({ state: 'loading' });
  const load = useCallback(() => {
    setRegistry({ state: 'loading' });
    fetchRegistry(pluginRegistryBase()).then(
      (entries) => setRegistry({ state: 'ready', entries }),
      (error: unknown) => setRegistry({ state: 'failed', message: error instanceof Error ? error.message : String(error) }),
    );
  }, []);
  useEffect(load, [load]);
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center justify-between text-xs text-muted-foreground">
        <span>本项目官方插件,来自仓库注册表</span>
        <button type="button" className={smallButton} onClick={load}>刷新</button>
      </div>
      {registry.state === 'loading' && <p className="text-sm text-muted-foreground">正在获取官方插件…</p>}
      {registry.state === 'failed' && <p className="text-sm text-destructive">加载失败：{registry.message}</p>}
      {registry.state === 'ready' && registry.entries.length === 0 && <p className="text-sm text-muted-foreground">暂无官方插件</p>}
      {registry.state === 'ready' && (
        <ul className="flex flex-col gap-2">
          {officialRows(registry.entries, list).map((row) => <OfficialRowView key={row.entry.id} row={row} busy={busy} run={run} />)}
        </ul>
      )}
    </div>
  );
}

function RecordList({ records, empty, busy, run }: { records: PluginRecord[]; empty?: string; busy: boolean; run: InstalledControlsProps['run'] }) {
  if (records.length === 0) return empty ? <p className="text-sm text-muted-foreground">{empty}</p> : null;
  return (
    <ul className="flex flex-col gap-2">
      {records.map((record) => (
        <Row key={record.id} name={record.name} version={record.version} detail={record.description || record.url}>
          <InstalledControls record={record} busy={busy} run={run} />
        </Row>
      ))}
    </ul>
  );
}

function UrlInstall({ busy, run }: { busy: boolean; run: InstalledControlsProps['run'] }) {
  const [url, setUrl] = useState('');
  const submit = () => url.trim() && run(async () => (await installAndTell(url, 'url', false)) && setUrl(''));
  return (
    <form className="flex gap-2" onSubmit={(e) => (e.preventDefault(), submit())}>
      <input
        value={url}
        onChange={(e) => setUrl(e.target.value)}
        placeholder="输入插件 JS 文件 URL，例如 https://.../plugin.js"
        className="min-w-0 flex-1 rounded-md border border-border bg-background px-2 py-1 text-sm"
      />
      <button type="submit" className={smallButton} disabled={busy || !url.trim()}>安装</button>
    </form>
  );
}

export default function PluginDialog({ onClose }: { onClose(): void }) {
  const [list, setList] = useState<PluginRecord[]>([]);
  const [tab, setTab] = useState<PluginTab>('official');
  const [busy, setBusy] = useState(false);
  const reload = useCallback(() => readInstalled().then(setList, () => setList([])), []);
  // the stored plug-ins are running (or failed) before the list is changed
  useEffect(() => void startPluginsOnce().finally(reload), [reload]);
  const run = (action: () => Promise<unknown>) => {
    setBusy(true);
    void action().finally(() => {
      setBusy(false);
      void reload();
    });
  };
  return (
    <ChromeDialog title="节点插件" testId="plugin-dialog" width={640} onClose={onClose}>
      <p className="rounded-md bg-amber-500/10 p-2 text-xs text-amber-700 dark:text-amber-300">{WARNING}</p>
      <div role="tablist" className="flex gap-1 border-b border-border">
        {visibleTabs(list).map((value) => (
          <button key={value} type="button" role="tab" aria-selected={tab === value} className={`px-3 py-1.5 text-sm ${tab === value ? 'border-b-2 border-primary font-medium' : 'text-muted-foreground'}`} onClick={() => setTab(value)}>
            {TAB_LABELS[value]}
          </button>
        ))}
      </div>
      {tab === 'official' && <OfficialTab list={list} busy={busy} run={run} />}
      {tab === 'local' && <RecordList records={localRecords(list)} busy={busy} run={run} />}
      {tab === 'third' && (
        <div className="flex flex-col gap-2">
          <UrlInstall busy={busy} run={run} />
          <RecordList records={thirdPartyRecords(list)} empty="还没有安装第三方插件" busy={busy} run={run} />
        </div>
      )}
    </ChromeDialog>
  );
}
