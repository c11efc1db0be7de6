import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../../shell/session/connection';
import { DEVICE, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch } from '../../shell/api/testing/fakeFetch';
import { resetUiStore, useUiStore } from '../../shell/state';
import { pickMimeType } from '../../shared/media/recorder';
import { interpret } from './voiceFlow';
import { useVoiceStore, VOICE_ENABLED_KEY } from './voiceStore';

let fake: ReturnType<typeof installFakeFetch>;
const agents = [{ id: 'w', name: '写作助手' }];

const stream = (...chunks: string[]) =>
  new Response(new ReadableStream({ start(c) { chunks.forEach((chunk) => c.enqueue(new TextEncoder().encode(chunk))); c.close(); } }), {
    headers: { 'Content-Type': 'text/event-stream' },
  });

const delta = (content: string) => `data: ${JSON.stringify({ choices: [{ delta: { content } }] })}\n\n`;

beforeEach(() => {
  stubBuildSettings();
  localStorage.setItem('device.apiBase', DEVICE);
  connection.load();
  fake = installFakeFetch();
  resetUiStore();
  useVoiceStore.getState().reset();
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  vi.useRealTimers();
});

describe('voice flow', () => {
  it('switches tabs by local rules without any request', async () => {
    vi.useFakeTimers();
    await interpret('打开社区页面', agents);
    expect([useUiStore.getState().activeTab, useVoiceStore.getState().message, fake.calls.length]).toEqual(['community', '已切换到「社区」', 0]);
    vi.advanceTimersByTime(1500);
    expect(useVoiceStore.getState().phase).toBe('idle');
  });

  it('proposes a send to a named agent', async () => {
    await interpret('让写作助手 帮我写一段开场白', agents);
    expect(useVoiceStore.getState()).toMatchObject({ phase: 'confirming', pendingSend: { agentId: 'w', agentName: '写作助手', text: '写一段开场白' } });
  });

  it('reads a streamed model reply with prose around the JSON', async () => {
    fake.on('POST', '/api/chat/completions', stream(delta('好的：{"mode":"navi'), delta('gate","tab":"files"}'), delta(' 完成'), 'data: [DONE]\n\n'));
    await interpret('我想看看我的东西', agents);
    expect(useUiStore.getState().activeTab).toBe('files');
    const body = fake.calls[0].body as { stream: boolean; messages: { role: string }[] };
    expect([fake.calls[0].headers.accept, body.stream, body.messages.map((m) => m.role)]).toEqual(['text/event-stream', true, ['system', 'user']]);
  });

  it('a failed model request confirms the whole text for the master agent', async () => {
    fake.on('POST', '/api/chat/completions', new Response('busy', { status: 503 }));
    await interpret('随便说点什么', agents);
    expect(useVoiceStore.getState()).toMatchObject({ phase: 'confirming', pendingSend: { agentId: undefined, text: '随便说点什么' } });
  });
});

describe('voice store and recorder', () => {
  it('keeps the old message when none is given and remembers the switch', () => {
    const store = useVoiceStore.getState();
    store.setPhase('thinking', '解析中…');
    store.setPhase('error');
    expect(useVoiceStore.getState().message).toBe('解析中…');
    store.setEnabled(true);
    expect([useVoiceStore.getState().enabled, localStorage.getItem(VOICE_ENABLED_KEY)]).toEqual([true, '1']);
    store.setEnabled(false);
    expect(localStorage.getItem(VOICE_ENABLED_KEY)).toBe('0');
  });

  it('prefers opus in webm, then the other types in order', () => {
    expect(pickMimeType(() => true)).toBe('audio/webm;codecs=opus');
    expect(pickMimeType((type) => type === 'audio/mp4' || type === 'audio/ogg;codecs=opus')).toBe('audio/mp4');
    expect(pickMimeType(() => false)).toBeUndefined();
  });
});
