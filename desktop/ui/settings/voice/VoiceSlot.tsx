import { lazy, Suspense } from 'react';
import { isSwitchOn, useBrandStore } from '../../shell/session';
import { useVoiceStore } from './voiceStore';

const VoiceButton = lazy(() => import('./VoiceButton'));

/** The microphone shows only with the switch on and the brand offering it. */
export default function VoiceSlot() {
  const enabled = useVoiceStore((state) => state.enabled);
  const offered = useBrandStore((state) => isSwitchOn(state.brand.features, 'voiceAssistant'));
  if (!enabled || !offered) return null;
  return (
    <Suspense fallback={null}>
      <VoiceButton />
    </Suspense>
  );
}
