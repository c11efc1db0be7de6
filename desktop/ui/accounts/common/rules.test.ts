import { describe, expect, it } from 'vitest';
import {
  bindCodeInput,
  bindCodeToSend,
  codeInput,
  invitationInput,
  isResetCode,
  isValidPhone,
  phoneInput,
  resetPasswordProblem,
} from './inputRules';

describe('input rules', () => {
  it.each([
    ['13800000000', true],
    [' 13800000000 ', true],
    ['19912345678', true],
    ['12800000000', false],
    ['1380000000', false],
    ['138000000001', false],
    ['23800000000', false],
    ['', false],
  ])('phone %j valid: %s', (phone, valid) => {
    expect(isValidPhone(phone)).toBe(valid);
  });

  it.each([
    [phoneInput, '138-0000 0000 99', '13800000000'],
    [codeInput, '12a34 567', '123456'],
    [invitationInput, ' ab c\tD  123 456 789 ', 'abcD12345678'],
    [bindCodeInput, 'ab12cd34x', 'AB12CD34'],
    [bindCodeToSend, '  ab12cd ', 'AB12CD'],
  ])('%o keeps what it should of %j', (rule, typed, kept) => {
    expect(rule(typed)).toBe(kept);
  });

  it.each([
    ['123456', true],
    ['12345', false],
    ['1234567', false],
    ['12345a', false],
  ])('reset code %j: %s', (code, ok) => {
    expect(isResetCode(code)).toBe(ok);
  });

  it.each([
    ['1234567', '1234567', '密码长度应为 8 至 20 个字符'],
    ['a'.repeat(21), 'a'.repeat(21), '密码长度应为 8 至 20 个字符'],
    ['12345678', '12345679', '两次输入的密码不一致'],
    ['12345678', '12345678', ''],
    ['a'.repeat(20), 'a'.repeat(20), ''],
  ])('reset password %j / %j → %j', (password, confirmation, problem) => {
    expect(resetPasswordProblem(password, confirmation)).toBe(problem);
  });
});
