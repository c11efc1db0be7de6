// Class names of the six tones (kept literal so the style build sees them).
import { toneAt } from './format';

const CLASSES = {
  sky: { badge: 'bg-sky-500 text-white', tile: 'border-sky-200 bg-sky-50 dark:border-sky-800 dark:bg-sky-950/40', heading: 'text-sky-700 dark:text-sky-300', dot: 'bg-sky-500', bar: 'bg-sky-500', stroke: '#0ea5e9' },
  teal: { badge: 'bg-teal-500 text-white', tile: 'border-teal-200 bg-teal-50 dark:border-teal-800 dark:bg-teal-950/40', heading: 'text-teal-700 dark:text-teal-300', dot: 'bg-teal-500', bar: 'bg-teal-500', stroke: '#14b8a6' },
  violet: { badge: 'bg-violet-500 text-white', tile: 'border-violet-200 bg-violet-50 dark:border-violet-800 dark:bg-violet-950/40', heading: 'text-violet-700 dark:text-violet-300', dot: 'bg-violet-500', bar: 'bg-violet-500', stroke: '#8b5cf6' },
  amber: { badge: 'bg-amber-500 text-white', tile: 'border-amber-200 bg-amber-50 dark:border-amber-800 dark:bg-amber-950/40', heading: 'text-amber-700 dark:text-amber-300', dot: 'bg-amber-500', bar: 'bg-amber-500', stroke: '#f59e0b' },
  rose: { badge: 'bg-rose-500 text-white', tile: 'border-rose-200 bg-rose-50 dark:border-rose-800 dark:bg-rose-950/40', heading: 'text-rose-700 dark:text-rose-300', dot: 'bg-rose-500', bar: 'bg-rose-500', stroke: '#f43f5e' },
  emerald: { badge: 'bg-emerald-500 text-white', tile: 'border-emerald-200 bg-emerald-50 dark:border-emerald-800 dark:bg-emerald-950/40', heading: 'text-emerald-700 dark:text-emerald-300', dot: 'bg-emerald-500', bar: 'bg-emerald-500', stroke: '#10b981' },
} as const;

export type ToneClasses = (typeof CLASSES)[keyof typeof CLASSES];

export const tone = (index: number): ToneClasses => CLASSES[toneAt(index)];
export const namedTone = (name: keyof typeof CLASSES): ToneClasses => CLASSES[name];
