// The voice command assistant: its switch, kept in local storage so every window sees it, and the
// state of the command in progress.
import { create } from 'zustand';
import { readStored, writeStored } from '../../shell/session';

export const VOICE_ENABLED_KEY = 'voice.enabled';

export type VoicePhase = 'idle' | 'listening' | 'transcribing' | 'thinking' | 'executing' | 'confirming' | 'error';

export interface PendingSend {
  agentId?: string;
  agentName?: string;
  text: string;
}

interface VoiceState {
  enabled: boolean;
  phase: VoicePhase;
  transcript: string;
  message: string;
  pendingSend: PendingSend | null;
  /** Turns the feature on or off at once and remembers it. */
  setEnabled(on: boolean): void;
  setPhase(phase: VoicePhase, message?: string): void;
  setTranscript(text: string): void;
  confirm(send: PendingSend): void;
  reset(): void;
}

const idle = { phase: 'idle' as const, transcript: '', message: '', pendingSend: null };

export const useVoiceStore = create<VoiceState>()((set) => ({
  enabled: readStored(VOICE_ENABLED_KEY) === '1',
  ...idle,
  setEnabled: (on) => {
    writeStored(VOICE_ENABLED_KEY, on ? '1' : '0');
    set({ enabled: on });
  },
  setPhase: (phase, message) => set((state) => ({ phase, message: message ?? state.message })),
  setTranscript: (transcript) => set({ transcript }),
  confirm: (pendingSend) => set({ phase: 'confirming', pendingSend }),
  reset: () => set(idle),
}));
