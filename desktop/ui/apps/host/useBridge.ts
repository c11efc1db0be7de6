import { useEffect, useRef, type RefObject } from 'react';
import type { AppRecord } from '../appRecord';
import { dispatchBridge } from './bridge/dispatcher';
import { realBridgeDeps } from './bridge/realDeps';
import type { CallContext } from './bridge/types';
import { acceptMessage, replyTarget, type HostAction } from './messages';

interface BridgeInputs {
  frame: RefObject<HTMLIFrameElement | null>;
  app: AppRecord | null;
  appId: string | null;
  /** Changes re-install the listener (and stop every running stream). */
  outside: boolean;
  frameOrigin: string | null;
  directOrigin: string | null;
  onHostAction(action: HostAction): void;
}

/** Answers the shown app's bridge calls; the app id is always the shown app's, never the frame's. */
export function useBridge({ frame, app, appId, outside, frameOrigin, directOrigin, onHostAction }: BridgeInputs): void {
  const latest = useRef({ app, onHostAction });
  latest.current = { app, onHostAction };
  useEffect(() => {
    if (!appId) return;
    const streams = new Map<string | number, AbortController>();
    const onMessage = (event: MessageEvent) => {
      const target = frame.current?.contentWindow ?? null;
      const identity = { window: target, frameOrigin };
      const accepted = acceptMessage(event, identity);
      if (!accepted || !target) return;
      if (accepted.kind === 'hostAction') return latest.current.onHostAction(accepted.action);
      const { id, method, params } = accepted.request;
      const post = (message: unknown, origin = replyTarget(identity)) => target.postMessage(message, origin);
      const context: CallContext = {
        app: latest.current.app,
        appId,
        requestId: id,
        eventOrigin: event.origin,
        directOrigin,
        streams,
        postStream: (name, data) => post({ __bridge: true, id, kind: 'stream', event: name, data }),
      };
      void dispatchBridge(method, params, context, realBridgeDeps).then((reply) => {
        // the app token goes only to the declared direct origin
        if (method === 'getAppToken') {
          if (reply.ok && directOrigin) post(reply, directOrigin);
          else if (!reply.ok) post(reply);
          return;
        }
        post(reply);
      });
    };
    window.addEventListener('message', onMessage);
    return () => {
      window.removeEventListener('message', onMessage);
      for (const controller of streams.values()) controller.abort();
      streams.clear();
    };
  }, [frame, appId, outside, frameOrigin, directOrigin]);
}
