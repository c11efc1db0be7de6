// The one-click update as a strict sequence over ports: both checks, the confirmation, the device
// update and its wait, the re-check, then the client install. A device step that does not succeed
// stops before the client is touched.
import { messageOf } from '../messageOf';
import { waitForDeviceUpdate, type UpdateStatus } from './statusWait';
import {
  clientInstallText,
  clientResultText,
  confirmMessage,
  deviceHasUpdate,
  finalDeviceText,
  namesWithUpdate,
  type UpdateCheck,
} from './updateModel';

export interface ClientCheck {
  available: boolean;
  version?: string;
  error?: string;
}

export interface UpdatePorts {
  deviceCheck(): Promise<UpdateCheck>;
  deviceRun(): Promise<{ operation_id?: string; message?: string; already?: boolean }>;
  deviceStatus(): Promise<UpdateStatus>;
  clientCheck(): Promise<ClientCheck>;
  clientInstall(): Promise<{ ok: boolean; updated?: unknown; error?: string }>;
  confirm(message: string): Promise<boolean>;
  sleep(ms: number): Promise<void>;
  now(): number;
}

export interface UpdateView {
  status(text: string): void;
  log(text: string): void;
  check(check: UpdateCheck): void;
}

async function checkBoth(ports: UpdatePorts, view: UpdateView) {
  const [device, client] = await Promise.all([
    ports.deviceCheck().then(
      (check) => ({ check, error: '' }),
      (error) => ({ check: null, error: messageOf(error) }),
    ),
    ports.clientCheck().catch((error): ClientCheck => ({ available: false, error: messageOf(error) })),
  ]);
  if (device.check) view.check(device.check);
  return { device, client };
}

/** Runs the device update; answers the final text and whether it succeeded, or null when it could not start. */
async function updateDevice(ports: UpdatePorts, view: UpdateView): Promise<{ text: string; succeeded: boolean } | null> {
  view.status('正在更新设备组件…');
  let started;
  try {
    started = (await ports.deviceRun()) ?? {};
  } catch (error) {
    view.status(`服务端更新触发失败：${messageOf(error)}；已停止后续客户端更新。`);
    return null;
  }
  if (!started.operation_id) {
    view.status('无法关联设备端更新事务，已停止后续客户端更新。');
    return null;
  }
  view.status(started.message || (started.already ? '服务端更新已在进行中' : '服务端更新已启动'));
  const outcome = await waitForDeviceUpdate(
    { status: ports.deviceStatus, sleep: ports.sleep, now: ports.now, showLog: view.log },
    started.operation_id,
  );
  view.status('设备端更新已结束，正在核对版本…');
  let remaining: string[] | null = null;
  try {
    const check = await ports.deviceCheck();
    view.check(check);
    remaining = namesWithUpdate(check);
  } catch {
    // the re-check only refines the final text
  }
  return { text: finalDeviceText(outcome, remaining), succeeded: outcome.kind === 'result' && outcome.result === 'succeeded' };
}

async function sequence(ports: UpdatePorts, view: UpdateView): Promise<void> {
  view.status('正在检查服务端与客户端更新…');
  view.log('');
  const { device, client } = await checkBoth(ports, view);
  const hasDevice = deviceHasUpdate(device.check);
  const clientVersion = client.available ? (client.version ?? '') : null;
  if (!hasDevice && clientVersion === null) {
    const errors = [device.error, client.error].filter(Boolean);
    view.status(errors.length ? `均无可用更新(检查有失败:${errors.join('；')})。` : '服务端与客户端都已是最新版本。');
    return;
  }
  if (!(await ports.confirm(confirmMessage({ device: hasDevice, client: clientVersion, deviceCheck: device.check })))) {
    view.status('');
    return;
  }
  if (hasDevice) {
    const done = await updateDevice(ports, view);
    if (!done) return;
    if (!done.succeeded) {
      view.status(done.text + (clientVersion !== null ? '客户端暂未更新。' : ''));
      return;
    }
    view.status(done.text);
  }
  if (clientVersion === null) return;
  view.status(clientInstallText(hasDevice));
  // A successful install ends the application: this promise then never settles.
  const text = clientResultText(await ports.clientInstall());
  if (text) view.status(text);
}

export async function runOneClickUpdate(ports: UpdatePorts, view: UpdateView): Promise<void> {
  try {
    await sequence(ports, view);
  } catch (error) {
    view.status(`更新失败：${messageOf(error)}`);
  }
}
