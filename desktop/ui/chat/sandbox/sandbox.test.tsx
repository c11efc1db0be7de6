import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { connection } from '../../shell/session';
import { SandboxPreview } from './SandboxPreview';
import { readSandboxResult, sandboxFlags } from './sandboxResult';

afterEach(cleanup);

describe('sandbox preview', () => {
  it('reads the result, defaulting the title and splitting logs', () => {
    expect(readSandboxResult({ preview_url: 'https://elsewhere.test/sandbox/a/index.html', logs: 'one\n\ntwo' })).toMatchObject({ title: '预览', logs: ['one', 'two'] });
    expect(readSandboxResult({ title: 'x' })).toBeNull();
    expect(readSandboxResult('plain text')).toBeNull();
  });

  it('re-roots the page under the device base', () => {
    const base = connection.getBase();
    const result = readSandboxResult({ url: 'http://10.0.0.9:7000/sandbox/s1/index.html?x=1' })!;
    expect(result.url).toBe(base ? `${base}/sandbox/s1/index.html?x=1` : 'http://10.0.0.9:7000/sandbox/s1/index.html?x=1');
  });

  it.each([
    ['http://device.test/sandbox/a', 'http://app.test', 'allow-scripts allow-same-origin allow-forms allow-popups allow-modals'],
    ['http://app.test/sandbox/a', 'http://app.test', 'allow-scripts allow-forms allow-popups allow-modals'],
  ])('flags for %s on %s', (url, origin, flags) => {
    expect(sandboxFlags(url, origin)).toBe(flags);
  });

  it('draws the frame without a referrer, reloads it and lists the logs', () => {
    render(<SandboxPreview result={{ url: 'http://device.test/sandbox/a/index.html', title: '计算器', kind: 'html', status: 'running', error: '出错了', logs: ['a', 'b'] }} />);
    const frame = screen.getByTitle('代码沙箱预览') as HTMLIFrameElement;
    expect(frame.getAttribute('referrerpolicy')).toBe('no-referrer');
    fireEvent.click(screen.getByText('刷新预览'));
    expect((screen.getByTitle('代码沙箱预览') as HTMLIFrameElement).src).toBe('http://device.test/sandbox/a/index.html?_r=1');
    expect(screen.getByText('运行日志（2）')).toBeTruthy();
    expect(screen.getByText('出错了')).toBeTruthy();
  });
});
