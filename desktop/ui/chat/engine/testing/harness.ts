// An engine on fakes, with the knobs tests turn.
import { expect, vi } from 'vitest';
import { createConversationEngine, type Conversation, type EngineInputs } from '../index';
import type { EngineDeps, UiSettings } from '../deps';
import { resetSharedChat } from '../stores';
import { resetRegistries } from '../registry';
import { resetCalendarImports } from '../engine';
import { FakeApi } from './fakeApi';
import { FakeChannel } from './fakeChannel';
import { MemoryStorage } from './memoryStorage';

export interface Harness {
  channel: FakeChannel;
  api: FakeApi;
  storage: MemoryStorage;
  who: { userId: string; deviceId: string; base: string; relay: boolean };
  ui: UiSettings;
  notices: [string, string][];
  events: [string, Record<string, unknown>][];
  imports: [string, string][];
  topicAccounts: Record<string, string[]>;
  deps: EngineDeps;
  engine(inputs?: Partial<EngineInputs>): Conversation;
}

let ids = 0;

export function harness(): Harness {
  resetSharedChat();
  resetRegistries();
  resetCalendarImports();
  const h = {
    channel: new FakeChannel(),
    api: new FakeApi(),
    storage: new MemoryStorage(),
    who: { userId: 'u1', deviceId: 'd1', base: '', relay: false },
    ui: { model: 'm1', deepThinking: true, agentSkills: ['g1'], topicSkills: ['t1'], chosenAccounts: [], accountsCleared: false, workdir: '/w' },
    notices: [],
    events: [],
    imports: [],
    topicAccounts: {},
  } as unknown as Harness;
  h.deps = {
    channel: h.channel,
    api: h.api,
    identity: () => h.who,
    ui: () => h.ui,
    setTopicAccounts: (topicId, accounts) => {
      h.topicAccounts[topicId] = accounts;
      h.ui.chosenAccounts = accounts;
    },
    storage: h.storage,
    now: () => Date.now(),
    timers: { setTimeout: (fn, ms) => setTimeout(fn, ms), clearTimeout: (t) => clearTimeout(t as ReturnType<typeof setTimeout>) },
    notify: (title, body) => h.notices.push([title, body]),
    record: (name, props) => h.events.push([name, props]),
    traceOf: () => 'page-trace',
    importIcs: async (data, name) => {
      h.imports.push([data, name]);
      return '/tmp/x.ics';
    },
    newId: () => `id${++ids}`,
  };
  h.engine = (inputs = {}) => {
    const conversation = createConversationEngine(h.deps);
    conversation.setInputs({ topicId: 'T', ...inputs });
    return conversation;
  };
  vi.spyOn(console, 'info').mockImplementation(() => {});
  return h;
}

/** A chat frame of the topic's conversation. */
export const ev = (type: string, fields: Record<string, unknown> = {}, convId = 'T') => ({ type, conv_id: convId, topic_id: 'T', trace_id: 'srv', ...fields });

/** Waits until the n-th run's frame was written (the run then takes events). */
export async function sentRuns(h: Harness, n: number): Promise<void> {
  await vi.waitFor(() => expect((h.storage.getItem('agent.diag.resume')?.match(/"step":"fired"/g) ?? []).length).toBeGreaterThanOrEqual(n));
}
