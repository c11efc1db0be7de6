// One A2UI surface drawn with our catalog. A fresh processor per input, disposed when the input
// changes or the card goes; a missing surface or any error hides the card with a console warning.
import { A2uiSurface, type ReactComponentImplementation } from '@a2ui/react/v0_9';
import { MessageProcessor, type SurfaceModel } from '@a2ui/web_core/v0_9';
import { useEffect, useMemo, useRef, useState } from 'react';
import { bossCatalog } from './catalog';
import { A2UI_FAILURE_WARNING, type A2uiInput } from './input';
import { IDLE, sendGate, type CardSend, type SendState } from './sendRule';
import { CardStateContext } from './state';

export interface A2uiCardProps {
  input: A2uiInput;
  interactive: boolean;
  send?: CardSend;
}

type Surface = SurfaceModel<ReactComponentImplementation>;

function useSurface(input: A2uiInput, onAction: (action: Parameters<ReturnType<typeof sendGate>['handle']>[0]) => void) {
  const [surface, setSurface] = useState<Surface | null>(null);
  const handler = useRef(onAction);
  handler.current = onAction;
  useEffect(() => {
    const processor = new MessageProcessor([bossCatalog()], (action) => handler.current(action));
    const fail = (cause: unknown) => {
      console.warn(A2UI_FAILURE_WARNING, cause);
      setSurface(null);
    };
    let errors: { unsubscribe(): void } | undefined;
    try {
      processor.processMessages(input.messages as Parameters<typeof processor.processMessages>[0]);
      const found = processor.model.getSurface(input.surfaceId);
      if (!found) fail('surface 未创建');
      else {
        errors = found.onError.subscribe((error) => fail(error));
        setSurface(found);
      }
    } catch (error) {
      fail(error);
    }
    return () => {
      errors?.unsubscribe();
      setSurface(null);
      processor.model.dispose();
    };
  }, [input]);
  return surface;
}

export function A2uiCard({ input, interactive, send }: A2uiCardProps) {
  const [sendState, setSendState] = useState<SendState>(IDLE);
  const latest = useRef({ interactive, send });
  latest.current = { interactive, send };
  const gate = useMemo(() => sendGate(() => latest.current, setSendState), [input]);
  useEffect(() => setSendState(IDLE), [gate]);
  const surface = useSurface(input, (action) => void gate.handle(action));
  if (!surface) return null;
  return (
    <CardStateContext.Provider value={{ ...sendState, interactive }}>
      <div className="quillmar-a2ui my-2 max-w-[36rem] rounded-lg border border-zinc-200 bg-white p-3 text-zinc-900 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100" data-card="a2ui" data-surface-id={input.surfaceId}>
        <A2uiSurface surface={surface} />
      </div>
    </CardStateContext.Provider>
  );
}
