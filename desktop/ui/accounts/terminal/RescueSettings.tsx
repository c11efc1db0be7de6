import { useCallback, useEffect, useState } from 'react';
import { getHubToken } from '../../shell/session';
import { Button, ErrorBox, PasswordField } from '../common/controls';
import { failureText } from '../../shell/errors';
import { useOneAction } from '../common/useOneAction';
import { type RescueStatus, clearRescuePassword, fetchRescueStatus, setCrossAccount, setRescuePassword } from './rescueApi';

/** The owner's rescue settings: the fixed connection password and cross-account help. */
export function RescueSettings({ deviceId }: { deviceId: string }) {
  const [status, setStatus] = useState<RescueStatus | null>(null);
  const [newPassword, setNewPassword] = useState('');
  const { busy, error, run } = useOneAction();
  const describe = (failure: unknown) => failureText(failure, '操作失败');

  const reload = useCallback(async () => setStatus(await fetchRescueStatus(getHubToken(), deviceId)), [deviceId]);

  useEffect(() => {
    if (deviceId.trim()) void run('load', reload, describe);
  }, [run, reload, deviceId]);

  const locked = busy !== '';
  const savePassword = () =>
    run(
      'save',
      async () => {
        await setRescuePassword(getHubToken(), deviceId, newPassword);
        setNewPassword('');
        await reload();
      },
      describe,
    );

  return (
    <div className="flex flex-col gap-3 text-sm">
      {!status ? (
        busy === 'load' && <p className="text-muted-foreground">读取设备状态…</p>
      ) : (
        <>
          <p>
            固定连接密码:
            <span className={status.has_password ? 'text-emerald-700 dark:text-emerald-400' : 'text-muted-foreground'}>
              {status.has_password ? ' 已设置' : ' 未设置(远程连接关闭)'}
            </span>
          </p>
          <PasswordField
            label={status.has_password ? '更换固定密码' : '设置固定密码'}
            name="rescue-new-password"
            autoComplete="new-password"
            placeholder="至少输入新的连接密码"
            value={newPassword}
            onChange={setNewPassword}
            shown={false}
          />
          <div className="flex gap-2">
            <Button disabled={locked || !newPassword} onClick={() => void savePassword()}>
              {busy === 'save' ? '保存中…' : '保存密码'}
            </Button>
            {status.has_password && (
              <Button
                tone="plain"
                disabled={locked}
                onClick={() => void run('clear', async () => (await clearRescuePassword(getHubToken(), deviceId), reload()), describe)}
              >
                清除密码
              </Button>
            )}
          </div>
          <label className="flex items-start gap-2">
            <input
              type="checkbox"
              className="mt-0.5"
              checked={status.cross_account}
              disabled={locked}
              onChange={(event) => {
                const enabled = event.target.checked;
                void run('cross', async () => (await setCrossAccount(getHubToken(), deviceId, enabled), reload()), describe);
              }}
            />
            <span>允许跨账号协助(默认关闭;开启后他人凭代码+密码也可连接本设备)</span>
          </label>
        </>
      )}
      <ErrorBox text={error} />
    </div>
  );
}
