// What the sign-in and binding fields keep of what is typed.

export const PHONE_MAX_DIGITS = 11;
export const CODE_MAX_DIGITS = 6;
export const INVITATION_MAX_CHARS = 12;
export const BIND_CODE_MAX_CHARS = 8;
export const RESET_PASSWORD_MIN = 8;
export const RESET_PASSWORD_MAX = 20;

const digitsOnly = (text: string, max: number) => text.replace(/\D/g, '').slice(0, max);

export const phoneInput = (text: string) => digitsOnly(text, PHONE_MAX_DIGITS);
export const codeInput = (text: string) => digitsOnly(text, CODE_MAX_DIGITS);
export const invitationInput = (text: string) => text.replace(/\s/g, '').slice(0, INVITATION_MAX_CHARS);
export const bindCodeInput = (text: string) => text.toUpperCase().slice(0, BIND_CODE_MAX_CHARS);
export const bindCodeToSend = (text: string) => text.trim().toUpperCase();

export const isValidPhone = (text: string) => /^1[3-9]\d{9}$/.test(text.trim());
export const isResetCode = (text: string) => /^\d{6}$/.test(text);

export const PASSWORD_MISMATCH_TEXT = '两次输入的密码不一致';
export const RESET_LENGTH_TEXT = '密码长度应为 8 至 20 个字符';

/** The reason a new password is refused before any request, or "". */
export function resetPasswordProblem(password: string, confirmation: string): string {
  if (password.length < RESET_PASSWORD_MIN || password.length > RESET_PASSWORD_MAX) return RESET_LENGTH_TEXT;
  if (password !== confirmation) return PASSWORD_MISMATCH_TEXT;
  return '';
}
