import './startup/addressImport';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './theme/styles.css';
import { useBrandStore } from './session';
import { installUsageTracking, recordEvent, restoreUsageEvents } from './track';
import { startThemeSync } from './theme';
import { Root } from './root/Root';

// Start-up order: tracking hooks, unsent events, the mode's colours, the brand, then the first render.
installUsageTracking();
restoreUsageEvents();
startThemeSync();
void useBrandStore.getState().load();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);

requestAnimationFrame(() => recordEvent('perf.startup', { ms: Math.round(performance.now()) }));
