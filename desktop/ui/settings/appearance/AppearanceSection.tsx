// Theme colour, light or dark, and the voice assistant switch.
import { Check } from 'lucide-react';
import { api } from '../../shell/api';
import { isSwitchOn, useBrandStore, type ThemeMode } from '../../shell/session';
import { useUiStore } from '../../shell/state';
import { SectionTitle } from '../common';
import { useVoiceStore } from '../voice/voiceStore';

const THEMES: { mode: ThemeMode; label: string }[] = [
  { mode: 'light', label: '浅色' },
  { mode: 'dark', label: '深色' },
];

function chooseTheme(mode: ThemeMode) {
  useUiStore.getState().setTheme(mode);
  // The device keeps the choice for other clients; the local theme changes either way.
  api.putSetting({ scope: 'global', key: 'appearance', value: { theme: mode } }).catch(() => {});
}

export function AppearanceSection() {
  const theme = useUiStore((state) => state.theme);
  const voiceFeature = useBrandStore((state) => isSwitchOn(state.brand.features, 'voiceAssistant'));
  const voiceOn = useVoiceStore((state) => state.enabled);
  return (
    <div className="flex flex-col gap-6">
      <section>
        <SectionTitle>主题色</SectionTitle>
        <span
          role="img"
          aria-label="主题色（已选）"
          className="inline-flex h-8 w-8 items-center justify-center rounded-full bg-primary text-primary-foreground ring-2 ring-primary ring-offset-2 ring-offset-background"
        >
          <Check aria-hidden className="h-4 w-4" />
        </span>
      </section>
      <section>
        <SectionTitle>主题</SectionTitle>
        <div className="flex gap-2" role="group" aria-label="主题">
          {THEMES.map(({ mode, label }) => (
            <button
              key={mode}
              type="button"
              aria-pressed={theme === mode}
              onClick={() => chooseTheme(mode)}
              className={`rounded-md border px-4 py-2 text-sm ${theme === mode ? 'border-primary bg-primary/10 text-primary' : 'border-border text-foreground hover:bg-accent'}`}
            >
              {label}
            </button>
          ))}
        </div>
      </section>
      {voiceFeature && (
        <section>
          <SectionTitle>语音助手</SectionTitle>
          <div className="flex items-center justify-between gap-4">
            <p className="text-sm text-muted-foreground">开启后右下角出现麦克风,前台时可语音切换菜单、给助理发消息(首次使用需授权麦克风)。</p>
            <button
              type="button"
              role="switch"
              aria-checked={voiceOn}
              aria-label="语音助手"
              onClick={() => useVoiceStore.getState().setEnabled(!voiceOn)}
              className={`relative h-6 w-11 shrink-0 rounded-full transition-colors ${voiceOn ? 'bg-primary' : 'bg-muted-foreground/40'}`}
            >
              <span className={`absolute top-0.5 h-5 w-5 rounded-full bg-white transition-all ${voiceOn ? 'left-5' : 'left-0.5'}`} />
            </button>
          </div>
        </section>
      )}
    </div>
  );
}
