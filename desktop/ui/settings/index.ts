export { SettingsScreen } from './SettingsScreen';
export { useVoiceStore, VOICE_ENABLED_KEY } from './voice/voiceStore';
