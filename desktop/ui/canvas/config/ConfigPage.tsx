import { CallLog } from './CallLog';
import { ConfigurationPanel } from './ConfigurationPanel';

export function ConfigPage() {
  return (
    <div data-testid="canvas-config-page" className="mx-auto flex w-full max-w-5xl flex-col gap-6 p-6">
      <header>
        <h1 className="text-xl font-semibold">配置与用户偏好</h1>
        <p className="text-sm text-muted-foreground">渠道聚合、模型选择和同步偏好</p>
      </header>
      <ConfigurationPanel />
      <CallLog />
    </div>
  );
}
