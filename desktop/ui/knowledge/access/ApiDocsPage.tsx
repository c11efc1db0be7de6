// The built-in reference of the knowledge service's HTTP API: static text, no network.
import { Menu, X } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { IconButton } from '../common/ui';
import { AGENT_EXAMPLE, AGENT_PARAMS, CHAT_EXAMPLE, CHAT_PARAMS, ERRORS, HEALTH_EXAMPLE, TOC, methodTone, type Param } from './apiDocsContent';

function Toc({ onPick }: { onPick?: () => void }) {
  return (
    <nav aria-label="API 文档目录" className="flex flex-col gap-3 text-sm">
      {TOC.map(({ group, entries }) => (
        <div key={group}>
          <div className="mb-1 text-xs font-semibold text-muted-foreground">{group}</div>
          {entries.map(([anchor, label]) => (
            <a key={anchor} href={`#${anchor}`} className="block rounded px-2 py-1 hover:bg-accent" onClick={onPick}>
              {label}
            </a>
          ))}
        </div>
      ))}
    </nav>
  );
}

function Endpoint({ method, path, deprecated }: { method: string; path: string; deprecated?: boolean }) {
  return (
    <div className="flex flex-wrap items-center gap-2 font-mono text-xs">
      <span className={`rounded px-1.5 py-0.5 font-semibold ${methodTone(method)}`}>{method}</span>
      <span className={deprecated ? 'text-muted-foreground line-through' : ''}>{path}</span>
      {deprecated ? (
        <span className="rounded bg-muted px-1.5 py-0.5 font-sans text-muted-foreground">已弃用</span>
      ) : (
        <span className="rounded bg-accent px-1.5 py-0.5 font-sans">Bearer Token</span>
      )}
    </div>
  );
}

function Params({ rows }: { rows: Param[] }) {
  return (
    <table className="w-full border-collapse text-left text-xs">
      <thead>
        <tr className="border-b border-border text-muted-foreground">
          <th className="py-1 pr-2">参数</th>
          <th className="py-1 pr-2">位置</th>
          <th className="py-1 pr-2">类型</th>
          <th className="py-1">说明</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((p) => (
          <tr key={p.name} className="border-b border-border">
            <td className="py-1 pr-2 font-mono">{p.name}</td>
            <td className="py-1 pr-2">{p.place}</td>
            <td className="py-1 pr-2 font-mono">{p.type}</td>
            <td className="py-1">{p.meaning}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

const Code = ({ children }: { children: string }) => (
  <pre className="overflow-x-auto rounded-md bg-muted p-3 font-mono text-xs">{children}</pre>
);

function Section({ id, title, children }: { id: string; title: string; children: ReactNode }) {
  return (
    <section id={id} className="flex scroll-mt-20 flex-col gap-3 border-b border-border pb-6">
      <h3 className="text-lg font-semibold">{title}</h3>
      {children}
    </section>
  );
}

export function ApiDocsPage() {
  const [drawer, setDrawer] = useState(false);
  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-y-auto" data-testid="knowledge-api-docs">
      <header className="sticky top-0 z-10 flex items-center gap-2 border-b border-border bg-card px-5 py-3">
        <IconButton className="lg:hidden" aria-label="打开文档目录" onClick={() => setDrawer(true)}>
          <Menu size={16} />
        </IconButton>
        <h2 className="text-base font-semibold">知识库 HTTP API</h2>
        <span className="text-xs text-muted-foreground">开发者文档</span>
      </header>
      {drawer && (
        <div className="fixed inset-0 z-40 lg:hidden">
          <button type="button" aria-label="关闭文档目录" className="absolute inset-0 bg-black/40" onClick={() => setDrawer(false)} />
          <div role="dialog" aria-label="文档目录" className="absolute inset-y-0 left-0 w-64 bg-popover p-4 text-popover-foreground shadow-xl">
            <div className="mb-3 flex items-center justify-between">
              <span className="font-semibold">文档目录</span>
              <IconButton aria-label="关闭文档目录" onClick={() => setDrawer(false)}>
                <X size={16} />
              </IconButton>
            </div>
            <Toc onPick={() => setDrawer(false)} />
          </div>
        </div>
      )}
      <div className="flex gap-6 p-5">
        <aside className="sticky top-16 hidden w-48 shrink-0 self-start lg:block">
          <Toc />
        </aside>
        <div className="flex min-w-0 flex-1 flex-col gap-6 text-sm">
          <Section id="overview" title="概述">
            <p>本文档是知识库服务的 RESTful API 参考。通过「获取 Key」创建 API Key，并以 Bearer Token 的方式随请求发送。</p>
            <p>所有路径都相对于知识库服务地址，示例中写作 <code className="font-mono">{'{address}'}</code>。</p>
          </Section>
          <Section id="authentication" title="认证">
            <p>
              除健康检查外，每个请求都要带上请求头 <code className="font-mono">Authorization: Bearer &lt;API_KEY&gt;</code>；发送 JSON 请求体时同时带上{' '}
              <code className="font-mono">Content-Type: application/json</code>。
            </p>
            <Endpoint method="GET" path="/api/v1/system/healthz" />
            <Code>{HEALTH_EXAMPLE}</Code>
          </Section>
          <Section id="chat-completion" title="创建对话补全">
            <Endpoint method="POST" path="/api/v1/openai/{chat_id}/chat/completions" />
            <Endpoint method="POST" path="/api/v1/chats_openai/{chat_id}/chat/completions" deprecated />
            <p>依据对话助手的知识库与设置生成回复，请求与响应采用 OpenAI Chat Completions 格式。</p>
            <Params rows={CHAT_PARAMS} />
            <Code>{CHAT_EXAMPLE}</Code>
            <p>流式回复以 Server-Sent Events 返回，并以 <code className="font-mono">data: [DONE]</code> 结束；非流式回复返回一个 <code className="font-mono">chat.completion</code> 对象。</p>
          </Section>
          <Section id="agent-completion" title="创建 Agent 补全">
            <Endpoint method="POST" path="/api/v1/agents_openai/{agent_id}/chat/completions" />
            <p>以 OpenAI 风格的消息驱动一个 Agent；模型由服务端选择，因此 model 可以是任意文本。</p>
            <Params rows={AGENT_PARAMS} />
            <Code>{AGENT_EXAMPLE}</Code>
          </Section>
          <Section id="errors" title="错误码">
            <table className="w-full border-collapse text-left text-xs">
              <thead>
                <tr className="border-b border-border text-muted-foreground">
                  <th className="py-1 pr-2">错误码</th>
                  <th className="py-1 pr-2">类型</th>
                  <th className="py-1 pr-2">名称</th>
                  <th className="py-1">说明</th>
                </tr>
              </thead>
              <tbody>
                {ERRORS.map(([code, kind, name, meaning]) => (
                  <tr key={code} className="border-b border-border" data-error-code={code}>
                    <td className="py-1 pr-2 font-mono">{code}</td>
                    <td className="py-1 pr-2">{kind}</td>
                    <td className="py-1 pr-2">{name}</td>
                    <td className="py-1">{meaning}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </Section>
        </div>
      </div>
    </div>
  );
}
