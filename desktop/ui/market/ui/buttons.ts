// Button looks shared by the area's screens.
const base = 'inline-flex items-center justify-center gap-1 rounded-md px-3 py-1.5 text-sm transition-colors disabled:cursor-not-allowed disabled:opacity-50';
export const primaryButton = `${base} bg-primary text-primary-foreground hover:opacity-90`;
export const plainButton = `${base} border border-border bg-background text-foreground hover:bg-accent`;
export const dangerButton = `${base} bg-red-600 text-white hover:bg-red-700`;
export const fieldClass = 'w-full rounded-md border border-input bg-background px-3 py-1.5 text-sm text-foreground outline-none focus:ring-2 focus:ring-ring';
