import { api } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { handOverToChat, masterAgentId } from '../../shared/chat/handOver';
import { startRecording, type Recorder } from '../../shared/media/recorder';
import { findAgent, navigationTarget, sendIntent, tabOf } from './commands';
import { requestIntent } from './intentRequest';
import { readModelReply } from './modelReply';
import { useVoiceStore } from './voiceStore';

// The button's steps: record, transcribe, interpret, then switch a tab or confirm a message.
// Transcripts and replies stay on the page: nothing here logs them or sends usage events.

export interface VoiceAgent {
  id: string;
  name?: string;
}

const MIN_SECONDS = 0.4;
const MIN_BYTES = 1200;
const SHORT = '没听清,请点一下开始、说完再点停止';

let recorder: Recorder | null = null;
let intent: AbortController | null = null;
let resetTimer: ReturnType<typeof setTimeout> | undefined;

const store = () => useVoiceStore.getState();
const failed = (error: unknown) => store().setPhase('error', (error as Error)?.message || String(error));

function navigate(tab: string) {
  const entry = tabOf(tab)!;
  useUiStore.getState().setTab(entry.tab);
  store().setPhase('executing', `已切换到「${entry.label}」`);
  clearTimeout(resetTimer);
  resetTimer = setTimeout(() => store().reset(), 1500);
}

function propose(agents: readonly VoiceAgent[], agentName: string | undefined, text: string) {
  const agent = findAgent(agents, agentName);
  store().confirm({ agentId: agent?.id, agentName: agent?.name, text });
}

export async function interpret(transcript: string, agents: readonly VoiceAgent[]): Promise<void> {
  store().setPhase('thinking', '解析中…');
  const target = navigationTarget(transcript);
  if (target) return navigate(target.tab);
  const names = agents.map((agent) => agent.name ?? '').filter(Boolean);
  const local = sendIntent(transcript, names);
  if (local) return propose(agents, local.agentName, local.text);
  intent?.abort();
  const controller = (intent = new AbortController());
  let reply = '';
  try {
    reply = await requestIntent(transcript, names, useUiStore.getState().model, controller.signal);
  } catch {
    if (controller.signal.aborted) return;
  }
  if (controller.signal.aborted) return;
  const read = readModelReply(reply, agents);
  if (read.mode === 'navigate') return navigate(read.tab);
  if (read.mode === 'send') return propose(agents, read.agentName, read.text);
  propose(agents, undefined, transcript);
}

async function finishListening(agents: readonly VoiceAgent[]) {
  const active = recorder;
  recorder = null;
  store().setPhase('transcribing', '识别中…');
  try {
    const recording = await active!.stop();
    if (recording.seconds < MIN_SECONDS || recording.blob.size < MIN_BYTES) return store().setPhase('error', SHORT);
    const text = await api.audioTranscribe(recording.blob, { durationSeconds: Number(recording.seconds.toFixed(2)) });
    if (!text) return store().setPhase('error', '没听清,请再说一次');
    store().setTranscript(text);
    await interpret(text, agents);
  } catch (error) {
    failed(error);
  }
}

/** The button: stops while listening, else starts (only while the page has focus). */
export async function press(agents: readonly VoiceAgent[]): Promise<void> {
  const phase = store().phase;
  if (phase === 'listening') return finishListening(agents);
  if (phase !== 'idle' && phase !== 'error') return;
  if (!document.hasFocus()) return;
  cancel();
  try {
    recorder = await startRecording();
    store().setPhase('listening', '请说…');
  } catch (error) {
    failed(error);
  }
}

/** Stops recording, aborts the model request and starts over. */
export function cancel(): void {
  recorder?.cancel();
  recorder = null;
  intent?.abort();
  intent = null;
  clearTimeout(resetTimer);
  store().reset();
}

/** Sends the confirmed text: to the named agent, else to the master agent, ensured on the device. */
export async function sendPending(): Promise<void> {
  const pending = store().pendingSend;
  if (!pending) return;
  store().setPhase('executing', '发送中…');
  try {
    const agentId = pending.agentId ?? (await masterAgentId(null));
    await handOverToChat(agentId, pending.text);
    store().reset();
  } catch (error) {
    failed(error);
  }
}
