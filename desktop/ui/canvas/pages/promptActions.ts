// Copying a prompt and keeping it among "我的资产".
import { notices } from '../../shell/state/toasts';
import { assetStore } from '../assets/deviceAssets';
import { promptAsset } from './promptList';
import type { PromptEntry } from './promptSource';

export async function copyPrompt(entry: PromptEntry): Promise<void> {
  try {
    await navigator.clipboard.writeText(entry.prompt);
    notices.success('提示词已复制');
  } catch (error) {
    notices.error('复制失败', error instanceof Error ? error.message : '');
  }
}

export async function addPromptToAssets(entry: PromptEntry): Promise<void> {
  try {
    await assetStore.getState().addAsset(promptAsset(entry));
    notices.success('已加入我的资产');
  } catch (error) {
    notices.error('保存失败', error instanceof Error ? error.message : '');
  }
}
