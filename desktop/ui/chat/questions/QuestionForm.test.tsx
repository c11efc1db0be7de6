import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { QuestionForm, type FormVariant } from './QuestionForm';

const interrupt = {
  id: 'i1',
  questions: [
    { question: '用哪种风格？', header: '风格', options: [{ label: '简约', value: 'plain' }, { label: '华丽' }], recommended_option: '简约', multi_select: false },
    { question: '还有要求吗？', options: [{ label: '没有' }] },
  ],
};

beforeEach(() => localStorage.clear());
afterEach(cleanup);

function draw(variant: FormVariant, extra: Partial<Parameters<typeof QuestionForm>[0]> = {}) {
  const onSubmit = vi.fn();
  const onClose = vi.fn();
  const view = render(<QuestionForm interrupt={interrupt} state="active" draftKey="m1:i1" variant={variant} onSubmit={onSubmit} onClose={onClose} {...extra} />);
  return { onSubmit, onClose, view };
}

describe('inline card', () => {
  it('answers the first with its recommended option, skips the second and submits bullet lines', () => {
    const { onSubmit } = draw('inline');
    fireEvent.click(screen.getByLabelText(/简约/));
    fireEvent.click(screen.getByText('下一题'));
    fireEvent.click(screen.getByText('跳过'));
    expect(onSubmit).toHaveBeenCalledWith({ answer: '- 用哪种风格？：plain\n- 还有要求吗？：', display: '- 用哪种风格？：简约（推荐）\n- 还有要求吗？：' });
    expect(localStorage.getItem('agent.chat.interruptDraft.m1:i1')).toBeNull();
  });

  it('restores the draft when opened again', () => {
    const first = draw('inline');
    fireEvent.click(screen.getByLabelText(/华丽/));
    fireEvent.click(screen.getByText('下一题'));
    first.view.unmount();
    draw('inline');
    expect(screen.getByText('还有要求吗？')).toBeTruthy();
  });

  it.each([
    ['staged', '正在等待本轮其他员工完成思考。'],
    ['expired', '此问答已失效，不能影响当前对话。'],
  ] as const)('%s state', (state, text) => {
    draw('inline', { state });
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('shows the error text for a malformed interrupt', () => {
    draw('inline', { interrupt: { id: 'x', questions: [{ nope: true }] } });
    expect(screen.getByText('提问内容异常，暂时无法继续作答，请重新发起提问。')).toBeTruthy();
  });

  it('has no free text on an account question', () => {
    draw('inline', { interrupt: { id: 'a', questions: [{ question: '用哪个账号？', options: [{ label: 'A' }], allow_other: true }] }, accountQuestion: true });
    expect(screen.queryByText('其他')).toBeNull();
  });

  it('offers upload instead of skip for a prerequisite retry', () => {
    const { onClose } = draw('inline', { interrupt: { id: 'p', questions: [{ question: '缺素材', options: [{ label: '重试', value: 'businessplan:prerequisite:retry' }] }] } });
    fireEvent.click(screen.getByText('去上传素材'));
    expect(onClose).toHaveBeenCalled();
  });
});

describe('docked card', () => {
  it('picks by number key, moves on, and submits on the last single choice', () => {
    const { onSubmit } = draw('docked');
    act(() => void fireEvent.keyDown(window, { key: '2' }));
    expect(screen.getByText('2/2')).toBeTruthy();
    act(() => void fireEvent.keyDown(window, { key: '1' }));
    expect(onSubmit).toHaveBeenCalledWith({ answer: '- 用哪种风格？：华丽\n- 还有要求吗？：没有', display: '- 用哪种风格？：华丽\n- 还有要求吗？：没有（推荐）' });
  });

  it('ignores number keys with a modifier and closes on Escape', () => {
    const { onSubmit, onClose } = draw('docked');
    act(() => void fireEvent.keyDown(window, { key: '1', ctrlKey: true }));
    expect(screen.getByText('1/2')).toBeTruthy();
    act(() => void fireEvent.keyDown(window, { key: 'Escape' }));
    expect([onSubmit.mock.calls.length, onClose.mock.calls.length]).toEqual([0, 1]);
  });

  it('has no skip on a plan confirmation', () => {
    const labels = ['确认并创建执行计划', '继续补充信息', '只保留研究结论'];
    draw('docked', { interrupt: { id: 'c', questions: [{ question: '是否基于以上研究结论创建抖音周期执行计划？', options: labels.map((label) => ({ label })) }] } });
    expect(screen.queryByText('跳过')).toBeNull();
    expect(screen.getByText('内容由 AI 生成，请核实重要信息')).toBeTruthy();
  });
});

describe('account binding guide', () => {
  it('opens the platform app instead of answering', async () => {
    vi.spyOn(api, 'listInstalledApps').mockResolvedValue([{ id: 'dy-app', platform: '抖音' }]);
    const setActiveApp = vi.fn();
    useUiStore.setState({ setActiveApp });
    const guide = { id: 'g', questions: [{ question: '请选择要用来操作的「抖音」账号', options: [{ label: '去绑定', value: 'meeting:bind_account_guide' }, { label: '已有账号' }] }] };
    const { onSubmit } = draw('docked', { interrupt: guide });
    fireEvent.click(screen.getByText('去绑定'));
    await vi.waitFor(() => expect(setActiveApp).toHaveBeenCalledWith('dy-app', { action: 'bind-login' }));
    expect(onSubmit).not.toHaveBeenCalled();
  });
});
