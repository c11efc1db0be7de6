// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Part = (...args: any[]) => any;

/** Self-contained functions a bundle gets beside its port, by name. */
export type BundleParts = Record<string, Part>;

/**
 * The text of a runner bundle: a module whose `start(port)` takes over the call's port. `start`
 * and each of `parts` must be self-contained (no imports, no outer names): only their own source
 * texts cross into the frame, and `start` receives the parts as its second argument.
 */
export function bundleSource(start: (port: MessagePort, parts: BundleParts) => void, parts: BundleParts = {}): string {
  const entries = Object.entries(parts).map(([name, part]) => `${JSON.stringify(name)}: ${part.toString()}`);
  return `const parts = {${entries.join(',\n')}};\nexport const start = (port) => (${start.toString()})(port, parts);\n`;
}
