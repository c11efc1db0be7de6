import { useRef, useState } from 'react';
import { resetPassword, sendPasswordResetCode, verifyPasswordResetCode } from '../../shell/cloud';
import { failureText } from '../../shell/errors';
import { codeInput, isResetCode, isValidPhone, phoneInput, resetPasswordProblem } from '../common/inputRules';
import { useCodeSender } from '../common/useCodeSender';
import { newIdempotencyKey } from './idempotencyKey';

export const RESET_DONE_TEXT = '密码修改成功，请使用新密码登录';

/** The two reset steps: verify phone and code, then set the new password. */
export function usePasswordReset(onDone: (successText: string) => void) {
  const [step, setStep] = useState<'verify' | 'password'>('verify');
  const [phone, setPhoneText] = useState('');
  const [code, setCodeText] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [passwordShown, setPasswordShown] = useState(false);
  const [error, setError] = useState('');
  const [running, setRunning] = useState(false);
  const resetToken = useRef('');
  // the same new password submitted again reuses its key, so the service can spot the retry
  const idempotency = useRef<{ password: string; key: string } | null>(null);
  const codeSender = useCodeSender(setError);
  const { sending, countdown } = codeSender;

  function sendCode() {
    return codeSender.send(phone, sendPasswordResetCode);
  }

  const canVerify = isValidPhone(phone) && isResetCode(code);

  async function verify() {
    if (running || !canVerify) return;
    setRunning(true);
    setError('');
    try {
      const token = await verifyPasswordResetCode(phone.trim(), code);
      if (!token) throw new Error('');
      resetToken.current = token;
      setStep('password');
    } catch (failure) {
      setError(failureText(failure, '验证码校验失败'));
    } finally {
      setRunning(false);
    }
  }

  function keyFor(password: string): string {
    if (idempotency.current?.password !== password) idempotency.current = { password, key: newIdempotencyKey() };
    return idempotency.current.key;
  }

  async function changePassword() {
    if (running) return;
    const problem = resetPasswordProblem(newPassword, confirmation);
    if (problem) {
      setError(problem);
      return;
    }
    setRunning(true);
    setError('');
    try {
      await resetPassword(phone.trim(), resetToken.current, newPassword, keyFor(newPassword));
      resetToken.current = '';
      idempotency.current = null;
      onDone(RESET_DONE_TEXT);
    } catch (failure) {
      setError(failureText(failure, '密码修改失败'));
    } finally {
      setRunning(false);
    }
  }

  return {
    step,
    phone,
    setPhone: (text: string) => setPhoneText(phoneInput(text)),
    code,
    setCode: (text: string) => setCodeText(codeInput(text)),
    newPassword,
    setNewPassword,
    confirmation,
    setConfirmation,
    passwordShown,
    togglePasswordShown: () => setPasswordShown((shown) => !shown),
    error,
    running,
    codeButtonLabel: sending ? '发送中…' : countdown.seconds > 0 ? `${countdown.seconds}s 后重发` : '获取验证码',
    codeButtonDisabled: codeSender.blocked,
    sendCode,
    canVerify,
    verify,
    changePassword,
  };
}
