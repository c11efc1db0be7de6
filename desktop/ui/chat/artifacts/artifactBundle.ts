// What runs inside the artifact runner frame. `startArtifact` crosses into the frame as source
// text, so it is self-contained: no imports, no outer names.

export const ARTIFACT_FLAGS = 'allow-scripts allow-pointer-lock allow-modals allow-popups';

/** Languages the runner page draws by itself (diagram and component artifacts need their libraries). */
export const RUNNABLE = ['html', 'svg'] as const;

export function startArtifact(port: MessagePort): void {
  port.onmessage = (event: MessageEvent) => {
    const data = event.data as { type?: string; language?: string; code?: string } | null;
    if (!data || data.type !== 'artifact' || typeof data.code !== 'string') return;
    port.onmessage = null;
    const page =
      data.language === 'svg'
        ? '<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#fff}body{display:flex;align-items:center;justify-content:center}body>svg{max-width:100%;max-height:100%}</style></head><body>' +
          data.code +
          '</body></html>'
        : data.code;
    // The host's policy names the bootstrap's hash, which switches inline script off; each inline
    // script of the page becomes a script of a blob address made here, which the policy allows.
    const parsed = new DOMParser().parseFromString(page, 'text/html');
    parsed.querySelectorAll('script:not([src])').forEach((script) => {
      const code = script.textContent || '';
      script.textContent = '';
      script.setAttribute('src', URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    });
    port.postMessage({ type: 'artifact.shown' });
    document.open();
    document.write('<!doctype html>' + parsed.documentElement.outerHTML);
    document.close();
  };
}
