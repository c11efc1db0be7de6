/**
 * The text of a runner bundle: a module whose `start(port)` takes over the call's port. `start`
 * must be self-contained (no imports, no outer names): only its own source text crosses into the
 * frame.
 */
export function bundleSource(start: (port: MessagePort) => void): string {
  return `export const start = ${start.toString()};\n`;
}
