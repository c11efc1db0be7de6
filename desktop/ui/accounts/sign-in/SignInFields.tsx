import type { FormEvent } from 'react';
import { AssetIcon, loginIcon } from '../../shell/layout/AssetIcon';
import { Button, ErrorBox, PasswordField, SuccessBox, TextField } from '../common/controls';
import type { SignInForm } from './useSignInForm';

function CodeField({ form }: { form: SignInForm }) {
  return (
    <TextField
      label="验证码"
      name="code"
      inputMode="numeric"
      autoComplete="one-time-code"
      placeholder="输入验证码"
      icon={<AssetIcon src={loginIcon('code')} />}
      value={form.code}
      onChange={form.setCode}
      trailing={
        <Button tone="link" className="shrink-0" disabled={form.codeButtonDisabled} onClick={() => void form.sendCode()}>
          {form.codeButtonLabel}
        </Button>
      }
    />
  );
}

function PhoneField({ form }: { form: SignInForm }) {
  return (
    <TextField
      label="手机号"
      name="phone"
      inputMode="numeric"
      autoComplete="tel"
      placeholder="输入手机号"
      icon={<AssetIcon src={loginIcon('phone')} />}
      value={form.phone}
      onChange={form.setPhone}
    />
  );
}

/** The fields of the current mode, the messages and the submit button. */
export function SignInFields({ form, submitLabel }: { form: SignInForm; submitLabel: string }) {
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void form.submit();
  };
  const passwordField = (
    <PasswordField
      label="密码"
      name="password"
      placeholder="输入密码"
      autoComplete={form.mode === 'register' ? 'new-password' : 'current-password'}
      icon={<AssetIcon src={loginIcon('lock')} />}
      value={form.password}
      onChange={form.setPassword}
      shown={form.passwordShown}
      onToggleShown={form.togglePasswordShown}
    />
  );
  return (
    <form className="flex flex-col gap-3" onSubmit={onSubmit} noValidate>
      {form.mode === 'login' && (
        <>
          <TextField
            label="手机号"
            name="account"
            autoComplete="username"
            placeholder="输入手机号"
            icon={<AssetIcon src={loginIcon('phone')} />}
            value={form.account}
            onChange={form.setAccount}
          />
          {passwordField}
        </>
      )}
      {form.mode === 'sms' && (
        <>
          <PhoneField form={form} />
          <CodeField form={form} />
        </>
      )}
      {form.mode === 'register' && (
        <>
          <PhoneField form={form} />
          <CodeField form={form} />
          <TextField
            label="邀请码"
            name="invitation"
            placeholder="输入邀请码"
            icon={<AssetIcon src={loginIcon('invite')} />}
            value={form.invitation}
            onChange={form.setInvitation}
          />
          {passwordField}
          <PasswordField
            label="确认密码"
            name="confirmation"
            placeholder="再次输入密码"
            autoComplete="new-password"
            icon={<AssetIcon src={loginIcon('key')} />}
            value={form.confirmation}
            onChange={form.setConfirmation}
            shown={form.passwordShown}
          />
        </>
      )}
      <ErrorBox text={form.error} />
      <SuccessBox text={form.success} />
      <Button type="submit" disabled={!form.canSubmit || form.submitting}>
        {form.submitting ? (form.mode === 'register' ? '注册中…' : '登录中…') : submitLabel}
      </Button>
    </form>
  );
}
