// One hidden frame per enabled plug-in on the canvas runner host: the plug-in's text runs there,
// never in the app page, and only a checked plain manifest comes back.
import { PLUGIN_HOST_PARTS, startPluginHost } from '../../runner/canvas/pluginHost';
import { openRunner, type RunnerSession } from '../../runner/runnerFrame';
import { answerHostCall } from './hostCalls';
import { linkHost } from './hostLinks';
import { checkManifest, type PluginManifest } from './pluginModule';
import { isApproved, pluginDigest } from './pluginRecords';

export interface PluginHost {
  manifest: PluginManifest;
  session: RunnerSession;
}

/** What the host frame answered to the load: its manifest, or its failure as an error. */
function hostReply(port: MessagePort): Promise<PluginManifest> {
  return new Promise((resolve, reject) => {
    port.onmessage = ({ data }: MessageEvent) => {
      if (data?.type === 'loaded') {
        port.onmessage = null;
        try {
          resolve(checkManifest(data.manifest));
        } catch (error) {
          reject(error);
        }
      } else if (data?.type === 'error') {
        port.onmessage = null;
        reject(new Error(typeof data.message === 'string' ? data.message : String(data.message)));
      }
    };
  });
}

// a frame that never confirms its clean-up is removed anyway
const STOP_LIMIT_MS = 2_000;

/**
 * The session whose end first lets the plug-in clean up (its `setup`'s clean-up and styles run
 * in the frame), then removes the frame; its messages stop being answered at once.
 */
function linkedSession(pluginId: string, session: RunnerSession): RunnerSession {
  const unlink = linkHost(pluginId, session.port, { call: answerHostCall });
  let ended = false;
  return {
    port: session.port,
    dispose: () => {
      if (ended) return;
      ended = true;
      unlink();
      const timer = setTimeout(session.dispose, STOP_LIMIT_MS);
      session.port.addEventListener('message', ({ data }: MessageEvent) => {
        if (data?.type !== 'stopped') return;
        clearTimeout(timer);
        session.dispose();
      });
      session.port.postMessage({ type: 'stop' });
    },
  };
}

/**
 * Starts a plug-in's host frame with its text, which must be exactly the approved text: a
 * module altered since approval is refused before anything runs.
 */
export async function startPluginHostFrame(code: string, approvedDigest: string, options: { signal?: AbortSignal; parent?: HTMLElement } = {}): Promise<PluginHost> {
  if (!isApproved({ approvedDigest }, pluginDigest(code))) throw new Error('plug-in text differs from the approved digest');
  const session = await openRunner({ host: 'canvas-runner', page: 'plugin/host', start: startPluginHost, parts: PLUGIN_HOST_PARTS, ...options });
  try {
    const reply = hostReply(session.port);
    session.port.postMessage({ type: 'load', code });
    const manifest = await reply;
    return { manifest, session: linkedSession(manifest.id, session) };
  } catch (error) {
    session.dispose();
    throw error;
  }
}
