export { resolveTheme, startTheme, applyTheme, chooseTheme, primaryColorFor, THEME_KEY, THEME_MANUAL_KEY } from './theme';
export { startThemeSync } from './sync';
