// While a form holds unsaved changes, leaving asks first: the shell's navigation and the title bar's
// close ask with the dialog; unloading the page gets the browser's own question.
import { useEffect, useRef } from 'react';
import { dialogs, registerNavigationGuard } from '../../shell/state';

const askToLeave = (wizard: boolean) =>
  dialogs.confirm(wizard ? '放弃未保存的项目？' : '放弃未保存的修改？', {
    message: wizard ? '离开当前页面后，尚未保存的项目信息将丢失。' : '离开当前页面后，尚未保存的项目修改将丢失。',
    confirmLabel: '放弃并离开',
    cancelLabel: '继续编辑',
    danger: true,
  });

export function useUnsavedGuard(dirty: boolean, wizard: boolean): void {
  const state = useRef(dirty);
  state.current = dirty;
  useEffect(() => {
    const unregister = registerNavigationGuard(() => !state.current || askToLeave(wizard));
    const onUnload = (event: BeforeUnloadEvent) => {
      if (!state.current) return;
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', onUnload);
    return () => {
      unregister();
      window.removeEventListener('beforeunload', onUnload);
    };
  }, [wizard]);
}

/** Asks before leaving a dirty form by the page's own back and cancel buttons. */
export const mayLeave = (dirty: boolean, wizard: boolean): Promise<boolean> => (dirty ? askToLeave(wizard) : Promise.resolve(true));
