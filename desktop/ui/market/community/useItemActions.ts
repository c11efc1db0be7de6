// The detail dialog's actions, one at a time.
import { useState } from 'react';
import { useUiStore } from '../../shell/state';
import { enterChat, installItem, removeItem, setItemEnabled, uninstallAssistant, updateItem } from './actions';
import type { DetailAction, DeviceLists } from './installed';
import type { MarketItem } from './items';

export function useItemActions(item: MarketItem, lists: DeviceLists, fromSkillDetail: boolean, onClose: () => void) {
  const [busy, setBusy] = useState(false);
  const run = async (action: DetailAction) => {
    if (busy) return;
    setBusy(true);
    try {
      if (action === '安装到本地') {
        if (await installItem(item, lists, fromSkillDetail)) onClose();
      } else if (action === '更新') await updateItem(item, lists, fromSkillDetail);
      else if (action === '停用' || action === '启用') await setItemEnabled(item, lists, action === '启用');
      else if (action === '删除') await removeItem(item, lists);
      else if (action === '卸载') await uninstallAssistant(item, lists);
      else if (action === '进入会话') {
        await enterChat(item, lists);
        if (useUiStore.getState().activeTab === 'chat') onClose();
      }
    } finally {
      setBusy(false);
    }
  };
  return { busy, run };
}
