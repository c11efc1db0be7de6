// The MCP tab: connected services with their tools, the recommended catalogue and a custom form.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { BookOpen, Plus, RefreshCw, Trash2 } from 'lucide-react';
import { api, queries } from '../../shell/api';
import { Switch } from '../ui/Switch';
import { VirtualList } from '../ui/VirtualList';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import {
  canConnect,
  catalogueEntries,
  isCatalogueInstalled,
  listedServers,
  PERMISSIONS,
  serverStatus,
  toolPermission,
  type CatalogueEntry,
  type McpServer,
  type McpTool,
} from './catalogue';
import { connectServer, quietly } from './mcpActions';

function CatalogueRow({ entry, installed }: { entry: CatalogueEntry; installed: boolean }) {
  const [open, setOpen] = useState(false);
  const [credential, setCredential] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const ready = canConnect(entry, credential) && !busy;
  const close = () => {
    setOpen(false);
    setCredential('');
  };
  const install = async () => {
    setBusy(true);
    setError(null);
    const refused = await connectServer({ name: entry.name, url: entry.url, icon: entry.icon || '🔌', identifier: entry.identifier, credential });
    setBusy(false);
    setError(refused);
    if (refused === null) close();
  };
  return (
    <li className="rounded-lg border border-border p-3" data-testid="mcp-catalogue-entry" data-identifier={entry.identifier}>
      <div className="flex items-center gap-3">
        <span className="text-xl">{entry.icon || '🔌'}</span>
        <div className="min-w-0 flex-1">
          <div className="text-sm font-medium text-foreground">{entry.name}</div>
          <div className="truncate text-xs text-muted-foreground">{entry.description}</div>
        </div>
        {installed ? (
          <span className="text-xs text-emerald-600 dark:text-emerald-400"> 已安装</span>
        ) : entry.secret && !open ? (
          <button type="button" className={plainButton} onClick={() => setOpen(true)}>
            配置并装
          </button>
        ) : !entry.secret ? (
          <button type="button" className={primaryButton} disabled={busy} onClick={() => void install()}>
            {busy ? ' 连接中…' : '安装'}
          </button>
        ) : null}
      </div>
      {open && !installed && entry.secret && (
        <div className="mt-2 flex flex-col gap-1">
          <div className="flex gap-2">
            <input
              type="password"
              autoComplete="off"
              aria-label={entry.secret.label}
              className={fieldClass}
              placeholder={entry.secret.label}
              value={credential}
              onChange={(event) => setCredential(event.target.value)}
            />
            <button type="button" className={primaryButton} disabled={!ready} onClick={() => void install()}>
              {busy ? ' 连接中…' : '连接并安装'}
            </button>
            <button type="button" className={plainButton} disabled={busy} onClick={close}>
              取消
            </button>
          </div>
          {entry.secret.hint && <p className="text-xs text-muted-foreground">{entry.secret.hint}</p>}
        </div>
      )}
      {error && <p className="mt-1 text-xs text-red-600 dark:text-red-400">{error}</p>}
    </li>
  );
}

function Catalogue({ servers }: { servers: readonly McpServer[] }) {
  const registry = useQuery({ queryKey: ['mcp-registry'], queryFn: () => api.getMCPRegistry() });
  if (!registry.data) return <p className="text-sm text-muted-foreground">加载中…</p>;
  return (
    <section className="flex flex-col gap-2" data-testid="mcp-catalogue">
      <h4 className="text-xs text-muted-foreground">推荐目录(远端 http MCP,一键安装;需令牌的填了再装)</h4>
      <ul className="flex flex-col gap-2">
        {catalogueEntries(registry.data).map((entry) => (
          <CatalogueRow key={entry.identifier} entry={entry} installed={isCatalogueInstalled(entry, servers)} />
        ))}
      </ul>
    </section>
  );
}

const firstChars = (text: string, count: number) => Array.from(text).slice(0, count).join('');

function CustomForm({ onDone }: { onDone(): void }) {
  const [icon, setIcon] = useState('');
  const [name, setName] = useState('');
  const [url, setUrl] = useState('');
  const [token, setToken] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const submit = async () => {
    setBusy(true);
    setError(null);
    const refused = await connectServer({ name, url, icon: icon.trim() || '🔌', credential: token });
    setBusy(false);
    setError(refused);
    if (refused === null) onDone();
  };
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-border p-3" data-testid="mcp-custom-form">
      <div className="flex gap-2">
        <input className={`${fieldClass} w-14 text-center`} aria-label="图标" placeholder="🔌" value={icon} onChange={(event) => setIcon(firstChars(event.target.value, 2))} />
        <input className={fieldClass} aria-label="服务名" placeholder="服务名,如 DeepWiki" value={name} onChange={(event) => setName(event.target.value)} />
      </div>
      <input
        className={fieldClass}
        aria-label="服务地址"
        placeholder="streamable-http 地址,如 https://mcp.deepwiki.com/mcp"
        value={url}
        onChange={(event) => setUrl(event.target.value)}
      />
      <input
        type="password"
        autoComplete="off"
        className={fieldClass}
        aria-label="访问令牌"
        placeholder="访问令牌(可选,注入为 Bearer)"
        value={token}
        onChange={(event) => setToken(event.target.value)}
      />
      <div className="flex items-center gap-2">
        <button type="button" className={primaryButton} disabled={busy || !name.trim() || !url.trim()} onClick={() => void submit()}>
          {busy ? ' 连接中…' : '连接并安装'}
        </button>
        {error && <span className="text-xs text-red-600 dark:text-red-400">{error}</span>}
      </div>
    </section>
  );
}

function ToolRow({ server, tool }: { server: McpServer; tool: McpTool }) {
  const [busy, setBusy] = useState(false);
  const current = toolPermission(tool);
  const choose = async (value: string) => {
    if (busy || value === current) return;
    setBusy(true);
    await quietly(() => api.setMCPToolPermission(server.id, tool.name, value));
    setBusy(false);
  };
  return (
    <li className="flex items-center gap-2 text-xs" data-testid="mcp-tool">
      <span className="min-w-0 flex-1 truncate text-foreground" title={tool.description}>
        {tool.name}
      </span>
      {PERMISSIONS.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={current === option.value}
          disabled={busy}
          className={`rounded px-2 py-0.5 ${current === option.value ? 'bg-primary text-primary-foreground' : 'border border-border hover:bg-accent'}`}
          onClick={() => void choose(option.value)}
        >
          {option.label}
        </button>
      ))}
    </li>
  );
}

function ServerRow({ server }: { server: McpServer }) {
  const tools = server.tools ?? [];
  return (
    <div className="mb-2 rounded-lg border border-border p-3" data-testid="mcp-server" data-id={server.id}>
      <div className="flex items-center gap-3">
        <span className="text-xl">{server.icon || '🔌'}</span>
        <div className="min-w-0 flex-1">
          <div className="truncate text-sm font-medium text-foreground">{server.name || server.id}</div>
          <div className="text-xs text-muted-foreground">
            {serverStatus(server)} · {`${tools.length} 工具`}
          </div>
          {server.status === 'error' && server.status_msg && <div className="text-xs text-red-600 dark:text-red-400">{server.status_msg}</div>}
        </div>
        <button type="button" className={plainButton} onClick={() => void quietly(() => api.refreshMCPServer(server.id))}>
          <RefreshCw aria-hidden className="h-3.5 w-3.5" />
          刷新工具
        </button>
        <button type="button" className={plainButton} onClick={() => void quietly(() => api.removeMCPServer(server.id))}>
          <Trash2 aria-hidden className="h-3.5 w-3.5" />
          卸载
        </button>
        <Switch
          checked={server.enabled !== false}
          label={`${server.enabled !== false ? '停用' : '启用'} ${server.name || server.id}`}
          onChange={() => void quietly(() => api.setMCPServerEnabled(server.id, server.enabled === false))}
        />
      </div>
      {tools.length > 0 && (
        <ul className="mt-2 flex flex-col gap-1">
          {tools.map((tool) => (
            <ToolRow key={tool.name} server={server} tool={tool} />
          ))}
        </ul>
      )}
    </div>
  );
}

export function McpTab() {
  const servers = useQuery(queries.mcpServers());
  const [panel, setPanel] = useState<'catalogue' | 'form' | null>(null);
  const listed = servers.data ? listedServers(servers.data as McpServer[]) : null;
  const toggle = (next: 'catalogue' | 'form') => setPanel((shown) => (shown === next ? null : next));
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3" data-testid="mcp-tab">
      <div className="flex items-center gap-2">
        <h3 className="text-sm font-semibold text-foreground">第三方技能 · MCP</h3>
        <span className="text-xs text-muted-foreground">{`${listed?.length ?? 0} 个`}</span>
        <button type="button" className={`${plainButton} ml-auto`} aria-pressed={panel === 'catalogue'} onClick={() => toggle('catalogue')}>
          <BookOpen aria-hidden className="h-3.5 w-3.5" /> 目录
        </button>
        <button type="button" className={plainButton} aria-pressed={panel === 'form'} onClick={() => toggle('form')}>
          <Plus aria-hidden className="h-3.5 w-3.5" /> 添加 MCP 服务
        </button>
      </div>
      <p className="text-xs text-muted-foreground">关联一个 MCP 服务,它的工具自动成为一个可勾选技能。</p>
      {panel === 'catalogue' && <Catalogue servers={listed ?? []} />}
      {panel === 'form' && <CustomForm onDone={() => setPanel(null)} />}
      {!listed ? (
        <p className="text-sm text-muted-foreground">加载中…</p>
      ) : listed.length === 0 ? (
        <p className="text-sm text-muted-foreground">还没有第三方技能。</p>
      ) : (
        <VirtualList items={listed} rowHeight={120} keyOf={(server) => server.id} className="flex-1" testId="mcp-servers">
          {(server) => <ServerRow server={server} />}
        </VirtualList>
      )}
    </div>
  );
}
