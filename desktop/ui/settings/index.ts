export { SettingsScreen } from './SettingsScreen';
export { useVoiceStore, VOICE_KEY } from './voice/voiceStore';
