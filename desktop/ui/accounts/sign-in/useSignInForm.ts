import { useRef, useState } from 'react';
import { sendSmsCode } from '../../shell/cloud';
import { useSessionStore } from '../../shell/session';
import { failureText } from '../../shell/errors';
import { PASSWORD_MISMATCH_TEXT, codeInput, invitationInput, isValidPhone, phoneInput } from '../common/inputRules';
import { useCodeSender } from '../common/useCodeSender';

export type SignInMode = 'login' | 'sms' | 'register' | 'reset';

export { INVALID_PHONE_TEXT } from '../common/useCodeSender';

/** State and actions of the sign-in form; the layouts only draw it. */
export function useSignInForm() {
  const [mode, setMode] = useState<SignInMode>('login');
  const [account, setAccount] = useState('');
  const [phone, setPhoneText] = useState('');
  const [code, setCodeText] = useState('');
  const [invitation, setInvitationText] = useState('');
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [passwordShown, setPasswordShown] = useState(false);
  const [error, setError] = useState('');
  const [success, setSuccess] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const submitRunning = useRef(false);
  const codeSender = useCodeSender(setError);
  const { sending, countdown } = codeSender;

  const session = useSessionStore.getState;

  function switchMode(next: SignInMode) {
    setMode(next);
    setError('');
    setSuccess('');
    setCodeText('');
    setConfirmation('');
  }

  const canSubmit =
    mode === 'register'
      ? isValidPhone(phone) && !!code.trim() && !!invitation.trim() && !!password && confirmation === password
      : mode === 'sms'
        ? isValidPhone(phone) && !!code.trim()
        : mode === 'login' && !!account.trim() && !!password;

  function sendCode() {
    return codeSender.send(phone, (to) => sendSmsCode(to, mode === 'register' ? 'register' : undefined));
  }

  async function submit() {
    if (submitRunning.current || !canSubmit) return;
    if (mode === 'register' && confirmation !== password) {
      setError(PASSWORD_MISMATCH_TEXT);
      return;
    }
    submitRunning.current = true;
    setSubmitting(true);
    setError('');
    try {
      if (mode === 'register') {
        await session().registerDirect(phone.trim(), password, code.trim(), invitation.trim());
      } else if (mode === 'sms') {
        await session().smsLoginDirect(phone.trim(), code.trim());
      } else {
        await session().loginDirect(account.trim(), password);
      }
      // the session holds what it needs; the page keeps no credential
      setPassword('');
      setConfirmation('');
    } catch (failure) {
      setError(failureText(failure, mode === 'register' ? '注册失败' : '登录失败'));
    } finally {
      submitRunning.current = false;
      setSubmitting(false);
    }
  }

  /** The reset screens finished: back to password sign-in with their success text. */
  function finishReset(successText: string) {
    switchMode('login');
    setSuccess(successText);
  }

  const codeButtonLabel = sending ? '发送中…' : countdown.seconds > 0 ? `重新发送 (${countdown.seconds})` : '获取验证码';

  return {
    mode,
    switchMode,
    account,
    setAccount,
    phone,
    setPhone: (text: string) => setPhoneText(phoneInput(text)),
    code,
    setCode: (text: string) => setCodeText(codeInput(text)),
    invitation,
    setInvitation: (text: string) => setInvitationText(invitationInput(text)),
    password,
    setPassword,
    confirmation,
    setConfirmation,
    passwordShown,
    togglePasswordShown: () => setPasswordShown((shown) => !shown),
    error,
    success,
    sending,
    countdownSeconds: countdown.seconds,
    codeButtonLabel,
    codeButtonDisabled: codeSender.blocked,
    submitting,
    canSubmit,
    sendCode,
    submit,
    finishReset,
  };
}

export type SignInForm = ReturnType<typeof useSignInForm>;
