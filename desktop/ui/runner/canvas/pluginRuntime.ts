/**
 * The runtime a plug-in text gets in its frames (host and node pages alike): canvas events
 * delivered within the frame and reported to the app by `report`, styles injected into this frame
 * only, and the page's React. Published as `page.InfiniteCanvasRuntime`. A runner bundle part:
 * self-contained, no imports, no outer names.
 */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export function pluginRuntime(page: any, report: (event: string, payload: unknown) => void) {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const deliver = (event: string, payload: unknown) => {
    for (const handler of handlers.get(event) ?? []) {
      try {
        handler(payload);
      } catch (error) {
        console.error(`[canvas-event] handler for "${event}" failed`, error);
      }
    }
  };
  const on = (event: string, handler: (payload: unknown) => void) => {
    const set = handlers.get(event) ?? new Set();
    handlers.set(event, set.add(handler));
    return () => set.delete(handler);
  };
  const emit = (event: string, payload: unknown) => {
    deliver(event, payload);
    report(event, payload);
  };
  // styles land in this frame only: the app page never takes plug-in CSS
  const injectCSS = (css: string, id: string) => {
    const elementId = `canvas-plugin-style-${id}`;
    document.getElementById(elementId)?.remove();
    const style = document.createElement('style');
    style.id = elementId;
    style.setAttribute('data-canvas-plugin-style', 'true');
    style.textContent = String(css);
    document.head.appendChild(style);
    return () => style.remove();
  };
  const React = page.React;
  const runtime = { React, jsx: React?.createElement, Fragment: React?.Fragment, injectCSS, version: 'quillmar', emit, on };
  page.InfiniteCanvasRuntime = runtime;
  return { runtime, deliver, on, emit, injectCSS };
}
