export { readVisualSpec, type VisualSpec } from './spec';
export { VisualCard } from './VisualCard';
