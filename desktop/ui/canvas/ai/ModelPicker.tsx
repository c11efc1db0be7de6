import { useEffect, useId, useState } from 'react';
import { Command } from 'cmdk';
import { Popover } from 'radix-ui';
import { Bot, ChevronDown } from 'lucide-react';
import { modelDisplayLabel } from './models';
import { emptyPickerText, pickerEntries } from './pickerEntries';
import type { AiConfig, Capability } from './types';

export const MODEL_PICKER_OPEN_EVENT = 'model-picker-open';

export interface ModelPickerProps {
  config: AiConfig;
  value: string;
  onChange: (id: string) => void;
  capability?: Capability;
  fullWidth?: boolean;
  placeholder?: string;
  onMissingConfig?: () => void;
  testId?: string;
}

/** Picks a qualified model id; only one picker is open at a time. */
export function ModelPicker({ config, value, onChange, capability, fullWidth, placeholder = '选择模型', onMissingConfig, testId }: ModelPickerProps) {
  const id = useId();
  const [open, setOpen] = useState(false);
  const entries = pickerEntries(config, value, capability);

  useEffect(() => {
    const closeOthers = (event: Event) => {
      if ((event as CustomEvent<string>).detail !== id) setOpen(false);
    };
    window.addEventListener(MODEL_PICKER_OPEN_EVENT, closeOthers);
    return () => window.removeEventListener(MODEL_PICKER_OPEN_EVENT, closeOthers);
  }, [id]);

  const changeOpen = (next: boolean) => {
    setOpen(next);
    if (!next) return;
    window.dispatchEvent(new CustomEvent(MODEL_PICKER_OPEN_EVENT, { detail: id }));
    if (!entries.length) onMissingConfig?.();
  };

  return (
    <Popover.Root open={open} onOpenChange={changeOpen}>
      <Popover.Trigger
        data-testid={testId}
        data-canvas-no-zoom=""
        onPointerDown={(event) => event.stopPropagation()}
        className={`flex items-center justify-between gap-2 rounded-md border border-border bg-background px-3 py-2 text-sm ${fullWidth ? 'w-full' : ''}`}
      >
        <span className={value ? '' : 'text-muted-foreground'}>{value ? modelDisplayLabel(config, value) : placeholder}</span>
        <ChevronDown className="h-4 w-4 opacity-60" aria-hidden />
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          data-canvas-no-zoom=""
          onPointerDown={(event) => event.stopPropagation()}
          align="start"
          sideOffset={4}
          className="z-[95] w-[var(--radix-popover-trigger-width)] min-w-64 rounded-md border border-border bg-popover p-1 text-popover-foreground shadow-lg"
        >
          <Command label={placeholder}>
            <Command.List className="max-h-72 overflow-y-auto">
              {entries.length === 0 && (
                <div aria-disabled className="px-3 py-2 text-sm text-muted-foreground">
                  {emptyPickerText(config, capability)}
                </div>
              )}
              {entries.map((entry) => (
                <Command.Item
                  key={entry}
                  value={entry}
                  onSelect={() => {
                    onChange(entry);
                    setOpen(false);
                  }}
                  className="flex cursor-pointer items-center gap-2 rounded px-3 py-2 text-sm data-[selected=true]:bg-accent data-[selected=true]:text-accent-foreground"
                >
                  <Bot className="h-4 w-4 shrink-0 opacity-70" aria-hidden />
                  {modelDisplayLabel(config, entry)}
                </Command.Item>
              ))}
            </Command.List>
          </Command>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
