// Keeps the mode, the root's `dark` class and the brand colours in step with the brand.
import { useBrandStore, type Brand } from '../session';
import { useUiStore } from '../state/uiStore';
import { applyTheme, primaryColorFor, startTheme } from './theme';

function applyForBrand(brand: Brand): void {
  const mode = startTheme(brand);
  applyTheme(mode, brand);
  useUiStore.setState({ theme: mode, primaryColor: primaryColorFor(mode, brand) });
}

/** Applies the start mode now and again whenever the brand changes. */
export function startThemeSync(): () => void {
  applyForBrand(useBrandStore.getState().brand);
  return useBrandStore.subscribe((state, previous) => {
    if (state.brand !== previous.brand) applyForBrand(state.brand);
  });
}
