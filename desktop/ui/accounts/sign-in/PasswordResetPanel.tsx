import type { FormEvent } from 'react';
import { AssetIcon, loginIcon } from '../../shell/layout/AssetIcon';
import { Button, ErrorBox, PasswordField, TextField } from '../common/controls';
import { usePasswordReset } from './usePasswordReset';

export type LayoutVariant = 'default' | 'partner';

const SUBTITLES: Record<LayoutVariant, { verify: string; password: string }> = {
  default: { verify: '验证手机号后即可重置密码', password: '设置完成后，请使用新密码登录' },
  partner: { verify: '验证手机号后即可设置新密码', password: '请输入 8 至 20 个字符的新密码' },
};

interface Props {
  variant: LayoutVariant;
  onDone: (successText: string) => void;
  onBack: () => void;
}

/** "找回密码" then "设置新密码". */
export function PasswordResetPanel({ variant, onDone, onBack }: Props) {
  const reset = usePasswordReset(onDone);
  const verifying = reset.step === 'verify';
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void (verifying ? reset.verify() : reset.changePassword());
  };
  return (
    <div className="flex flex-col gap-4">
      <Button tone="link" className="self-start" onClick={onBack}>
        <AssetIcon src={loginIcon('back')} size={14} /> 返回登录
      </Button>
      <div>
        <div className="flex items-center gap-2">
          <h2 className="text-xl font-semibold text-foreground">{verifying ? '找回密码' : '设置新密码'}</h2>
          {verifying && <span className="rounded-full bg-secondary px-2 py-0.5 text-xs text-secondary-foreground">验证身份</span>}
        </div>
        <p className="mt-1 text-sm text-muted-foreground">{SUBTITLES[variant][verifying ? 'verify' : 'password']}</p>
      </div>
      <form className="flex flex-col gap-3" onSubmit={onSubmit} noValidate>
        {verifying ? (
          <>
            <TextField
              label="手机号"
              name="reset-phone"
              inputMode="numeric"
              autoComplete="tel"
              placeholder="输入手机号"
              icon={<AssetIcon src={loginIcon('phone')} />}
              value={reset.phone}
              onChange={reset.setPhone}
            />
            <TextField
              label="验证码"
              name="reset-code"
              inputMode="numeric"
              autoComplete="one-time-code"
              placeholder="输入 6 位验证码"
              icon={<AssetIcon src={loginIcon('code')} />}
              value={reset.code}
              onChange={reset.setCode}
              trailing={
                <Button tone="link" className="shrink-0" disabled={reset.codeButtonDisabled} onClick={() => void reset.sendCode()}>
                  {reset.codeButtonLabel}
                </Button>
              }
            />
          </>
        ) : (
          <>
            <PasswordField
              label="新密码"
              name="new-password"
              autoComplete="new-password"
              placeholder="设置密码，最短 8 位"
              icon={<AssetIcon src={loginIcon('lock')} />}
              value={reset.newPassword}
              onChange={reset.setNewPassword}
              shown={reset.passwordShown}
              onToggleShown={reset.togglePasswordShown}
            />
            <PasswordField
              label="确认新密码"
              name="new-password-confirmation"
              autoComplete="new-password"
              placeholder="再次输入新密码"
              icon={<AssetIcon src={loginIcon('key')} />}
              value={reset.confirmation}
              onChange={reset.setConfirmation}
              shown={reset.passwordShown}
            />
          </>
        )}
        <ErrorBox text={reset.error} />
        {verifying ? (
          <Button type="submit" disabled={!reset.canVerify || reset.running}>
            {reset.running ? '校验中…' : '下一步'}
          </Button>
        ) : (
          <Button type="submit" disabled={reset.running}>
            {reset.running ? '修改中…' : '确认修改'}
          </Button>
        )}
      </form>
    </div>
  );
}
