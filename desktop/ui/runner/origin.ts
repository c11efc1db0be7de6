/** The isolated runner hosts: artifacts (no network) and canvas model scripts and plug-ins. */
export type RunnerHost = 'runner' | 'canvas-runner';

type PageLocation = Pick<Location, 'protocol' | 'hostname' | 'port'>;

/**
 * A page of a runner host (`index` is the bare bootstrap). In the desktop host it is a host name of
 * the app's own scheme; in a browser build the static server's second port (the build setting
 * `VITE_QM_RUNNER_ORIGIN`, else the page's port + 1), routing by the same path prefixes.
 */
export function runnerPageUrl(host: RunnerHost, file = 'index', page: PageLocation = window.location, configured = runnerOriginSetting()): string {
  if (page.protocol === 'pollux:') return `pollux://${host}/${host}/${file}.html`;
  const origin = configured.replace(/\/+$/, '') || secondPortOrigin(page);
  return `${origin}/${host}/${file}.html`;
}

function secondPortOrigin(page: PageLocation): string {
  const port = Number(page.port || (page.protocol === 'https:' ? 443 : 80)) + 1;
  return `${page.protocol}//${page.hostname}:${port}`;
}

function runnerOriginSetting(): string {
  return (import.meta.env.VITE_QM_RUNNER_ORIGIN as string | undefined) ?? '';
}
