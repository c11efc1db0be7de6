export { renderCard } from './renderCard';
export { readVisualSpec, VisualCard, type VisualSpec } from './visual';
export { readA2uiInput, type A2uiInput } from './a2ui/input';
export { readDouyinAccounts, readDouyinWorks } from './douyin/readers';
