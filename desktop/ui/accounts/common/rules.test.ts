import { describe, expect, it } from 'vitest';
import { failureText } from './failureText';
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

describe('failureText', () => {
  it.each([
    [new Error('401 密码错误'), '登录失败', '密码错误'],
    [new Error('500'), '登录失败', '登录失败'],
    [new Error(''), '注册失败', '注册失败'],
    [new Error('请求失败(502)'), 'x', '请求失败(502)'],
    ['403 已占用', 'x', '已占用'],
    [{ odd: true }, '操作失败', '操作失败'],
    [new Error('12345678 is a number'), 'x', '12345678 is a number'],
  ])('%o → %j', (error, fallback, shown) => {
    expect(failureText(error, fallback)).toBe(shown);
  });
});
