// "本地开发": the device's upload switch, the qm installer and the command-line guide.
import { useEffect, useState } from 'react';
import { api } from '../../shell/api';
import { installQmCli } from '../../shell/host';
import { connection } from '../../shell/session';
import { dialogs } from '../../shell/state';
import { errorText } from '../errorText';
import { plainButton, primaryButton } from '../ui/buttons';
import { Switch } from '../ui/Switch';

const COPIED_MS = 1200;

function useUploadSwitch() {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [readError, setReadError] = useState<string | null>(null);
  const read = async () => {
    setReadError(null);
    try {
      const reply = (await api.getDevUploadEnabled()) as { enabled?: boolean } | null;
      setEnabled(reply?.enabled === true);
    } catch (error) {
      setReadError(errorText(error));
    }
  };
  useEffect(() => void read(), []);
  const toggle = async () => {
    if (enabled === null) return;
    try {
      await api.setDevUploadEnabled(!enabled);
      setEnabled(!enabled);
    } catch (error) {
      await dialogs.alert('切换失败', errorText(error));
    }
  };
  return { enabled, readError, read, toggle };
}

function Step({ title, commands }: { title: string; commands: string[] }) {
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    await navigator.clipboard.writeText(commands[0]).catch(() => undefined);
    setCopied(true);
    setTimeout(() => setCopied(false), COPIED_MS);
  };
  return (
    <li className="flex flex-col gap-1">
      <span className="text-sm font-medium text-foreground">{title}</span>
      <div className="flex items-center gap-2">
        <code className="flex-1 rounded bg-muted px-2 py-1 text-xs">{commands[0]}</code>
        <button type="button" className={plainButton} onClick={() => void copy()}>
          {copied ? '已复制命令' : '复制命令'}
        </button>
      </div>
      {commands.length > 1 && (
        <span className="text-xs text-muted-foreground">
          查看: <code>{commands[1]}</code> / <code>{commands[2]}</code>
        </span>
      )}
    </li>
  );
}

export function LocalDevelopment() {
  const upload = useUploadSwitch();
  const [installedAt, setInstalledAt] = useState('');
  const base = connection.getBase();
  const install = async () => {
    try {
      const result = await installQmCli();
      setInstalledAt(result.path);
      await dialogs.alert('已安装 qm', `qm 已装到:${result.path}\n${result.hint ?? ''}`);
    } catch (error) {
      await dialogs.alert('安装失败', errorText(error));
    }
  };
  return (
    <div className="flex max-w-3xl flex-col gap-4 p-6" data-testid="local-development">
      <section className="flex flex-col gap-1 rounded-lg border border-border p-4">
        <div className="flex items-center gap-3">
          <span className="flex-1 text-sm font-medium text-foreground">允许开发者上传到本设备</span>
          <span title={upload.readError !== null ? '开关不可用(读取失败)' : undefined}>
            <Switch checked={upload.enabled === true} disabled={upload.enabled === null} label="允许开发者上传到本设备" onChange={() => void upload.toggle()} />
          </span>
        </div>
        {upload.readError !== null && (
          <p className="text-xs text-red-600 dark:text-red-400">
            {`读取开关失败:${upload.readError}`}{' '}
            <button type="button" className="underline" onClick={() => void upload.read()}>
              重试
            </button>
          </p>
        )}
        <p className="text-xs text-muted-foreground">
          打开后 qm 才能把应用装到这台设备。{upload.enabled ? '开发完建议关掉。' : '关闭时 qm 会报 403。'}
        </p>
      </section>
      <section className="flex flex-col gap-1">
        <h3 className="text-sm font-semibold text-foreground">应用调试器</h3>
        <p className="text-sm text-muted-foreground">
          qm 是应用调试器：在本机写代码、构建，一条命令装到设备上运行并查看状态与日志，改完代码重复推送即可。
        </p>
      </section>
      <div className="flex items-center gap-3">
        <button type="button" className={primaryButton} onClick={() => void install()}>
          {'>_安装qm到命令行'}
        </button>
        {installedAt && <span className="text-xs text-muted-foreground">{`已安装:${installedAt}`}</span>}
      </div>
      <ol className="flex flex-col gap-3">
        <Step title="1. 登录(用你登录客户端的账号)" commands={[`qm login --device ${base} --user <你的账号>`]} />
        <Step title="2. 新建应用脚手架(go)" commands={['qm init --slug my-app --name 我的应用']} />
        <Step title="3. 本地构建 + 装到设备运行(改代码后重复,秒级)" commands={['qm dev push --dir my-app', 'qm status my-app', 'qm logs my-app']} />
        <Step title="4. 发布到社区市场(需开发者认证)" commands={['qm publish --dir my-app --submit']} />
      </ol>
      <p className="text-xs text-muted-foreground">
        当前设备地址:<code>{base}</code> · 应用在设备上以低权限用户运行于 /opt/apps/&lt;slug&gt;
      </p>
    </div>
  );
}
