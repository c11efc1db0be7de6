export function inlineSafe(code: string): string;
export function runnerPages(): Record<string, string>;
