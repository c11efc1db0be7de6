export { mapErrorText, type MapErrorOptions } from './mapErrorText';
export { failureText } from './failureText';
export { findGenerationErrorRule, type GenerationErrorRule, type GenerationErrorAction } from './generationRules';
export { extractToolError, extractToolErrorKeepingWarning } from './toolError';
export { splitBalanceNotice, type BalanceNoticeSplit } from './balanceNotice';
export { BALANCE_TEXT, DEFAULT_FALLBACK_TEXT, SPECIALIST_TEXT, isBalanceError, isErrorTitle } from './texts';
