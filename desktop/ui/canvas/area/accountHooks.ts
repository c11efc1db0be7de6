import { onAccountSwitch } from '../../shell/session/accountSwitch';
import { resyncPlatformModelsForAccount } from '../ai/platformSync';
import { resetCanvasStoreForAccountSwitch } from '../documents/canvasStore';

// Registered when the area's code first loads, not on mount: the user may change accounts while
// the area has never been shown.
onAccountSwitch((userId) => {
  void resetCanvasStoreForAccountSwitch(userId);
  void resyncPlatformModelsForAccount(userId);
});
