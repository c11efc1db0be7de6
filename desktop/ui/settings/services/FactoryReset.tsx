// Factory reset: asks for the confirmation word typed out, then resets the device.
import { useState } from 'react';
import { TriangleAlert } from 'lucide-react';
import { api } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { ActionButton } from '../common';

const WARNING =
  '⚠️ 这会清空本设备【所有账号】的全部数据:对话、消息、文件库、已装应用与技能、工作计划、外部账号连接、登录状态,并重启设备端。设备与云端的绑定保留,清除后重新登录即可。此操作不可撤销。';
export const CONFIRM_WORD = 'RESET';

export function FactoryReset() {
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState('');
  const reset = async () => {
    if (busy) return;
    const answer = await dialogs.prompt('恢复出厂设置', '', {
      message: `${WARNING}\n\n如确认,请输入 RESET 继续。`,
      placeholder: '输入 RESET',
      confirmLabel: '恢复出厂',
    });
    if (answer === null) return;
    if (answer.trim() !== CONFIRM_WORD) {
      await dialogs.alert('未执行', '输入不匹配,已取消恢复出厂。');
      return;
    }
    setBusy(true);
    try {
      const reply = (await api.systemFactoryReset()) as { message?: string } | null;
      setMessage(reply?.message || '设备正在恢复出厂并重启…');
    } catch {
      // The reset restarts the device, which may cut this call short.
      setMessage('恢复出厂已触发,设备端重启中,连接短暂中断,稍后重新登录即可。');
    } finally {
      setBusy(false);
    }
  };
  return (
    <section className="rounded-lg border border-red-500/40 bg-red-500/5 p-4" data-testid="factory-reset">
      <h3 className="flex items-center gap-2 font-semibold text-red-600 dark:text-red-400">
        <TriangleAlert aria-hidden className="h-4 w-4" />
        危险操作 · 恢复出厂
      </h3>
      <p className="mt-2 text-sm text-muted-foreground">
        清空本设备所有账号的全部数据（对话、文件、已装应用与技能、工作计划、外部账号连接、登录状态）并重启， 恢复到干净初始状态。设备与云端的绑定保留，完成后重新登录即可。此操作不可撤销。
      </p>
      <ActionButton variant="danger" className="mt-3" busy={busy} disabled={busy} onClick={reset}>
        {' 恢复出厂设置'}
      </ActionButton>
      {message && (
        <p className="mt-2 text-sm" aria-live="polite">
          {message}
        </p>
      )}
    </section>
  );
}
