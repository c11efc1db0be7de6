// The lazy module: loaded on the first A2UI card.
export { A2uiCard } from './A2uiCard';
export { resolveSendText } from './sendRule';
