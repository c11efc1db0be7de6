// The fake device's scripted runs, read with the engine's own reader: a change of the frame layout
// on either side breaks this.
import { describe, expect, it } from 'vitest';
import scenarios from '@quillmar/fake-device/chat-scenarios.json';
import { readArtifact, readChatEvent } from './events';
import { initialRunState, reduceRun } from './runReducer';

interface Step {
  afterMs?: number;
  frame?: Record<string, unknown>;
  drop?: boolean;
}
interface Scenario {
  steps: Step[];
  expect: { content: string; reasoning?: string; finish?: string; tools?: [string, string][]; interrupt?: string; generatedImages?: string[] };
}

describe('fake device chat scenarios', () => {
  it.each(Object.entries(scenarios as unknown as Record<string, Scenario>))('%s parses and yields its reply', (_name, scenario) => {
    let state = initialRunState({ id: 'r', role: 'assistant', content: '', createdAt: '' });
    for (const step of scenario.steps) {
      if (!step.frame) continue;
      const frame: Record<string, unknown> = { ...step.frame, conv_id: 'T', topic_id: 'T', trace_id: 't' };
      if (frame.type === 'artifact') {
        expect(readArtifact(frame)?.data).toBeTruthy();
        continue;
      }
      const event = readChatEvent(frame);
      expect(event, JSON.stringify(frame)).toBeDefined();
      state = reduceRun(state, event!, {});
    }
    const want = scenario.expect;
    expect(state.reply.content).toBe(want.content);
    expect(state.finish).toBe(want.finish);
    if (want.reasoning) expect(state.reply.reasoning).toBe(want.reasoning);
    if (want.tools) expect(state.reply.tools?.map((t) => [t.id, t.status])).toEqual(want.tools);
    if (want.interrupt) expect(state.reply.interrupt?.id).toBe(want.interrupt);
    if (want.generatedImages) expect(state.reply.generatedImages).toEqual(want.generatedImages);
  });
});

describe('fake device chat demo', () => {
  it('reads as stored messages', async () => {
    const { seed } = await import('@quillmar/fake-device/demo/chat.js');
    const { fromRecords } = await import('./record');
    const state = { messages: [] as Record<string, unknown>[] };
    seed(state);
    const messages = fromRecords(state.messages);
    expect(messages).toHaveLength(state.messages.length);
    expect(messages.every((m) => m.content && m.persistStatus === 'saved')).toBe(true);
    expect(messages[1].tools?.[0]).toMatchObject({ name: 'web_search', status: 'success' });
  });
});
