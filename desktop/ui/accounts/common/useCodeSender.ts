import { useState } from 'react';
import { failureText } from '../../shell/errors';
import { isValidPhone } from './inputRules';
import { useCountdown } from './useCountdown';

export const INVALID_PHONE_TEXT = '请输入正确的手机号';

/** Sends a verification code to a phone number, at most once per resend countdown. */
export function useCodeSender(setError: (text: string) => void) {
  const [sending, setSending] = useState(false);
  const countdown = useCountdown();

  async function send(phone: string, deliver: (phone: string) => Promise<unknown>) {
    if (sending || countdown.seconds > 0) return;
    if (!isValidPhone(phone)) {
      setError(INVALID_PHONE_TEXT);
      return;
    }
    setSending(true);
    setError('');
    try {
      await deliver(phone.trim());
      countdown.start();
    } catch (failure) {
      setError(failureText(failure, '验证码发送失败'));
    } finally {
      setSending(false);
    }
  }

  return { sending, countdown, send, blocked: sending || countdown.seconds > 0 };
}
