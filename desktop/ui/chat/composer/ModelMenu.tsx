// The composer's model choice: searchable list of the device's models.
import { useQuery } from '@tanstack/react-query';
import { Cpu } from 'lucide-react';
import { useEffect, useState } from 'react';
import { modelLabel, queries } from '../../shell/api';
import { mapErrorText } from '../../shell/errors';
import { useUiStore } from '../../shell/state';
import { isVoiceEnrollment, modelsFailed, NO_MODELS, offeredModels, searchModels } from './rules/models';

export function ModelMenu() {
  const model = useUiStore((s) => s.model);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const details = useQuery(queries.models());
  const labels = details.data?.labels ?? {};
  const models = offeredModels(details.data?.models ?? [], model);
  const found = searchModels(models, labels, query);

  // a voice-enrollment model is never a chat model
  useEffect(() => {
    if (model && isVoiceEnrollment(model)) useUiStore.getState().setModel('');
  }, [model]);

  const empty = details.isError ? modelsFailed(mapErrorText(String((details.error as Error)?.message ?? details.error)) ?? '') : NO_MODELS;
  return (
    <div className="relative">
      <button type="button" data-testid="model-trigger" onClick={() => setOpen(!open)} className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-muted">
        <Cpu className="h-3.5 w-3.5" />
        {model ? modelLabel(labels, model) : '模型'}
      </button>
      {open && (
        <div data-testid="model-menu" className="absolute bottom-full left-0 z-20 mb-1 w-64 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg">
          {models.length === 0 ? (
            <p className="p-2 text-xs text-muted-foreground">{empty}</p>
          ) : (
            <>
              <input value={query} onChange={(e) => setQuery(e.target.value)} placeholder="搜索模型…" className="mb-1 w-full rounded border border-input bg-background px-2 py-1 text-xs outline-none" />
              {found.length === 0 && <p className="p-2 text-xs text-muted-foreground">无匹配模型</p>}
              <ul className="max-h-60 overflow-y-auto">
                {found.map((m) => (
                  <li key={m}>
                    <button
                      type="button"
                      role="menuitemradio"
                      aria-checked={m === model}
                      onClick={() => {
                        useUiStore.getState().setModel(m);
                        setOpen(false);
                      }}
                      className={`block w-full rounded px-2 py-1 text-left text-sm hover:bg-muted ${m === model ? 'font-medium text-primary' : ''}`}
                    >
                      {modelLabel(labels, m)}
                    </button>
                  </li>
                ))}
              </ul>
            </>
          )}
        </div>
      )}
    </div>
  );
}
