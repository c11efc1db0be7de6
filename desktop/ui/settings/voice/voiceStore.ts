// The voice command assistant's switch, kept in local storage so every window sees it.
import { create } from 'zustand';
import { readStored, writeStored } from '../../shell/session';

export const VOICE_KEY = 'voice.enabled';

interface VoiceState {
  enabled: boolean;
  setEnabled(on: boolean): void;
}

export const useVoiceStore = create<VoiceState>()((set) => ({
  enabled: readStored(VOICE_KEY) === '1',
  setEnabled(on) {
    writeStored(VOICE_KEY, on ? '1' : '0');
    set({ enabled: on });
  },
}));
