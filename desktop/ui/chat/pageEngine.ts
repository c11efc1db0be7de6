// The conversation engine wired to the page: live channel, device API, session, UI settings.
import { api } from '../shell/api';
import { importIcs } from '../shell/host';
import { conversationTraceId, liveChannel } from '../shell/live';
import { connection, onAccountSwitch, useSessionStore } from '../shell/session';
import { notices, useUiStore } from '../shell/state';
import { recordEvent } from '../shell/track';
import { clearOnSignOut, createConversationEngine, resetSharedChat, type Conversation, type EngineDeps } from './engine';
import { newId } from './engine/identity';
import { pageStorage } from './engine/storageSlot';
import { clearSnapshots } from './workspace/snapshots';

function uiSettings(topicId: string) {
  const ui = useUiStore.getState();
  const active = ui.activeTopicId === topicId;
  return {
    model: (active ? ui.model : ui.topicModel[topicId]) || ui.model,
    deepThinking: ui.deepThinking,
    agentSkills: ui.agentSkills,
    topicSkills: ui.topicSkills[topicId] ?? [],
    chosenAccounts: (active ? ui.chatAccountIds : ui.topicAccounts[topicId]) ?? [],
    accountsCleared: topicId in ui.topicAccounts && ui.topicAccounts[topicId].length === 0,
    workdir: ui.workdir,
  };
}

function setTopicAccounts(topicId: string, ids: string[]): void {
  const ui = useUiStore.getState();
  if (ui.activeTopicId === topicId) ui.setChatAccountIds(ids);
  else useUiStore.setState({ topicAccounts: { ...ui.topicAccounts, [topicId]: ids } });
}

// Frames stop in a hidden page; a plain timer there keeps a streamed reply's copy following.
const nextFrame = (fn: () => void): void => void (document.visibilityState === 'hidden' ? setTimeout(fn, 0) : requestAnimationFrame(fn));

export function pageEngineDeps(): EngineDeps {
  return {
    channel: liveChannel,
    api,
    identity: () => ({
      userId: String(useSessionStore.getState().user?.id ?? ''),
      deviceId: connection.getDeviceId(),
      base: connection.getBase(),
      relay: connection.isRelay(),
    }),
    ui: uiSettings,
    setTopicAccounts,
    storage: pageStorage(),
    now: () => Date.now(),
    timers: { setTimeout: (fn, ms) => setTimeout(fn, ms), clearTimeout: (t) => clearTimeout(t as ReturnType<typeof setTimeout>), nextFrame },
    notify: (title, body) => notices.error(title, body),
    record: recordEvent,
    traceOf: conversationTraceId,
    importIcs,
    newId,
  };
}

let hooked = false;

/**
 * Sign-out clears unsent answers and diagnostics; only a real change of user resets the shared
 * stores. A change of user or device also drops the workspace snapshots.
 */
function installSessionHooks(): void {
  if (hooked) return;
  hooked = true;
  let lastUser: string | null = null;
  onAccountSwitch((userId) => {
    if (lastUser !== null && lastUser !== userId) {
      resetSharedChat();
      clearSnapshots(pageStorage());
    }
    lastUser = userId;
  });
  const deviceOf = () => `${connection.getBase()}|${connection.getDeviceId()}`;
  let lastDevice = deviceOf();
  connection.subscribe(() => {
    const device = deviceOf();
    if (device !== lastDevice) clearSnapshots(pageStorage());
    lastDevice = device;
  });
  useSessionStore.subscribe((state, before) => {
    if (state.status === 'anon' && before.status !== 'anon') clearOnSignOut(pageStorage() as Storage);
  });
}

export function createPageConversation(): Conversation {
  installSessionHooks();
  const conversation = createConversationEngine(pageEngineDeps());
  // a change of user or device reopens the conversation under the new identity
  const offSession = useSessionStore.subscribe((state, before) => state.user?.id !== before.user?.id && conversation.refresh());
  const offConnection = connection.subscribe(() => conversation.refresh());
  const dispose = conversation.dispose;
  conversation.dispose = () => {
    offSession();
    offConnection();
    dispose();
  };
  return conversation;
}
