// The information step of the wizard, per kind.
import { ASSISTANT_CATEGORIES } from '../community/installed';
import { appJson, RUNTIMES, startCommand, type Runtime } from '../publishing/appManifest';
import { saveAppJson, saveScaffold } from '../publishing/saveScaffold';
import { scaffoldSlug } from '../publishing/appManifest';
import { notices } from '../../shell/state';
import { fieldClass, plainButton } from '../ui/buttons';
import { AVATAR_LABEL, IconField } from './IconField';
import { normaliseIdentifier } from './validation';
import { defaultEntry, type CredentialField, type WizardForm } from './wizardRules';

interface FieldsProps {
  form: WizardForm;
  onChange(form: WizardForm): void;
  errors: Partial<Record<keyof WizardForm, string | null>>;
  onLeave(field: keyof WizardForm): void;
}

function Row({ label, error, children }: { label: string; error?: string | null; children: React.ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm text-foreground">
      {label}
      {children}
      {error && <span className="text-xs text-red-600 dark:text-red-400">{error}</span>}
    </label>
  );
}

export function WizardFields({ form, onChange, errors, onLeave }: FieldsProps) {
  const set = <K extends keyof WizardForm>(key: K, value: WizardForm[K]) => onChange({ ...form, [key]: value });
  const input = (key: 'name' | 'description' | 'icon' | 'repository' | 'version' | 'model' | 'url' | 'headers' | 'appVersion' | 'run' | 'portEnv' | 'entry', placeholder?: string) => (
    <input className={fieldClass} placeholder={placeholder} value={form[key]} onChange={(event) => set(key, event.target.value)} onBlur={() => onLeave(key)} />
  );
  const setCredential = (index: number, change: Partial<CredentialField>) =>
    set('credentials', form.credentials.map((field, i) => (i === index ? { ...field, ...change } : field)));
  const manifest = { slug: form.identifier || '<identifier>', version: form.appVersion, runtime: form.runtime, run: form.run, portEnv: form.portEnv };
  return (
    <div className="grid max-w-3xl grid-cols-2 gap-3" data-testid="wizard-fields">
      <Row label="identifier" error={errors.identifier}>
        <input className={fieldClass} value={form.identifier} onChange={(event) => set('identifier', normaliseIdentifier(event.target.value))} onBlur={() => onLeave('identifier')} />
        <span className="text-xs text-muted-foreground">仅支持小写字母、数字和 -；多个单词请用 - 连接。</span>
      </Row>
      <Row label="名称" error={errors.name}>
        {input('name')}
      </Row>
      <Row label="简介（可选）">{input('description')}</Row>
      <Row label={form.kind === 'assistant' ? AVATAR_LABEL : '图标'}>
        <IconField kind={form.kind} what={form.kind === 'assistant' ? '头像' : '图标'} value={form.icon} onChange={(icon) => set('icon', icon)} />
      </Row>
      {form.kind === 'assistant' && (
        <>
          <Row label="选择分类" error={errors.category}>
            <select className={fieldClass} value={form.category} onChange={(event) => set('category', event.target.value)}>
              <option value="">请选择分类</option>
              {ASSISTANT_CATEGORIES.map((category) => (
                <option key={category}>{category}</option>
              ))}
            </select>
          </Row>
          <Row label="默认模型（可选，如 gpt-4o）">{input('model')}</Row>
          <Row label="角色设定*">
            <textarea className={`${fieldClass} min-h-24`} value={form.systemRole} onChange={(event) => set('systemRole', event.target.value)} />
          </Row>
          <Row label="开场白（可选）">
            <textarea className={fieldClass} value={form.openingMessage} onChange={(event) => set('openingMessage', event.target.value)} />
          </Row>
          <Row label="版本号（选填，默认 0.1.0）">{input('version')}</Row>
        </>
      )}
      {form.kind === 'skill' && (
        <>
          <Row label="Git 开源仓库地址*" error={errors.repository}>
            {input('repository', 'https://github.com/acme/tools')}
            <span className="text-xs text-muted-foreground">技能代码不存平台、安装时从此仓库拉取，必须开源填写。</span>
          </Row>
          <Row label="版本号（选填）">
            {input('version')}
            <span className="text-xs text-muted-foreground">版本号留空时自动取 Git 仓库最新标签（支持 GitHub / Gitee）；仓库也没有标签则默认 0.1.0。</span>
          </Row>
          <div className="col-span-2 rounded-md border border-border bg-muted p-3 text-xs text-muted-foreground">
            <div className="font-medium text-foreground">Skill 内容来自 Git 开源仓库</div>
            请把 SKILL.md 放在仓库根目录。
          </div>
        </>
      )}
      {form.kind === 'mcp' && (
        <>
          <Row label="Git 开源仓库地址" error={errors.repository}>
            {input('repository', 'https://github.com/acme/mcp-server')}
          </Row>
          <Row label="传输方式">
            <select className={fieldClass} value={form.transport} onChange={(event) => set('transport', event.target.value as WizardForm['transport'])}>
              <option value="http">HTTP</option>
              <option value="sse">SSE</option>
              <option value="websocket">WebSocket</option>
              <option value="stdio">stdio</option>
            </select>
          </Row>
          <Row label="服务端 URL *" error={errors.url}>
            {input('url')}
          </Row>
          <Row label="版本号（选填）">{input('version')}</Row>
          <Row label="Headers（选填）" error={errors.headers}>
            {input('headers', 'JSON，例如 {"X-API":"v1"}')}
          </Row>
          <div className="col-span-2 flex flex-col gap-2 text-sm">
            凭据声明（用户侧填写，你只声明字段）
            {form.credentials.map((field, index) => (
              <div key={index} className="flex gap-2">
                <input className={fieldClass} placeholder="字段名" value={field.key} onChange={(event) => setCredential(index, { key: event.target.value })} />
                <input className={fieldClass} placeholder="标签" value={field.label} onChange={(event) => setCredential(index, { label: event.target.value })} />
                <select className={`${fieldClass} w-32`} value={field.type} onChange={(event) => setCredential(index, { type: event.target.value as CredentialField['type'] })}>
                  <option value="text">text</option>
                  <option value="password">password</option>
                  <option value="number">number</option>
                </select>
                <button type="button" aria-label="删除凭据字段" className={plainButton} onClick={() => set('credentials', form.credentials.filter((_, i) => i !== index))}>
                  ×
                </button>
              </div>
            ))}
            <button type="button" className={`${plainButton} self-start`} onClick={() => set('credentials', [...form.credentials, { key: '', label: '', type: 'text' }])}>
              + 添加字段
            </button>
          </div>
        </>
      )}
      {form.kind === 'app' && (
        <>
          <Row label="Node 运行环境版本">
            <select
              className={fieldClass}
              value={form.runtime}
              onChange={(event) => onChange({ ...form, runtime: event.target.value as Runtime, run: startCommand(event.target.value as Runtime) })}
            >
              {RUNTIMES.map((runtime) => (
                <option key={runtime.value} value={runtime.value}>
                  {runtime.label}
                </option>
              ))}
            </select>
          </Row>
          <Row label="应用版本">{input('appVersion')}</Row>
          <Row label="服务启动命令">{input('run')}</Row>
          <Row label="端口环境变量">{input('portEnv')}</Row>
          <Row label="应用访问前缀路径">{input('entry', `默认 ${defaultEntry(form.identifier || '<id>')}`)}</Row>
          <div className="col-span-2 flex flex-col gap-2">
            <pre className="rounded-md bg-muted p-3 text-xs" data-testid="app-json-preview">
              {appJson(manifest)}
            </pre>
            <div className="flex gap-2">
              <button type="button" className={plainButton} onClick={() => void saveScaffold(scaffoldSlug(form.identifier), form.runtime, form.appVersion)}>
                生成基础项目包
              </button>
              <button type="button" className={plainButton} onClick={() => void saveAppJson({ ...manifest, slug: scaffoldSlug(form.identifier) })}>
                仅 app.json
              </button>
              <button
                type="button"
                className={plainButton}
                onClick={() =>
                  void navigator.clipboard.writeText(appJson(manifest)).then(() => notices.success('已复制', 'app.json 已复制到剪贴板，放到你打包目录的根下。'), () => undefined)
                }
              >
                复制
              </button>
            </div>
          </div>
        </>
      )}
    </div>
  );
}
