import { useState } from 'react';
import { pad2 } from '../../../shared/time/beijing';
import { todayText } from '../dates';
import { MonthGrid, PickerPanel, usePicker, viewOf } from './PickerPanel';
import { dateTimeOrEmpty, dateTimeTrigger } from './pickerValues';

interface Props {
  value: string;
  onChange(value: string): void;
  placeholder?: string;
  portal?: boolean;
}

const HOURS = Array.from({ length: 24 }, (_, hour) => pad2(hour));
const MINUTES = Array.from({ length: 60 }, (_, minute) => pad2(minute));

function startingPoint(value: string) {
  const valid = dateTimeOrEmpty(value);
  if (valid) return { date: valid.slice(0, 10), hour: valid.slice(11, 13), minute: valid.slice(14, 16) };
  const now = new Date();
  return { date: todayText(now), hour: pad2(now.getHours()), minute: pad2(now.getMinutes()) };
}

export function DateTimePicker({ value, onChange, placeholder, portal = true }: Props) {
  const { open, setOpen, trigger, panel } = usePicker();
  const [pending, setPending] = useState(() => startingPoint(value));
  const [view, setView] = useState(() => viewOf(pending.date));
  const pendingValue = `${pending.date}T${pending.hour}:${pending.minute}`;
  const valid = dateTimeOrEmpty(value);

  const column = (label: string, items: string[], chosen: string, pick: (item: string) => void) => (
    <div className="flex flex-col">
      <span className="text-center text-xs text-muted-foreground">{label}</span>
      <div className="h-48 overflow-y-auto" role="listbox" aria-label={label}>
        {items.map((item) => (
          <button
            key={item}
            type="button"
            role="option"
            aria-selected={item === chosen}
            className={`block w-12 rounded py-0.5 text-sm ${item === chosen ? 'bg-primary text-primary-foreground' : 'hover:bg-accent'}`}
            onClick={() => pick(item)}
          >
            {item}
          </button>
        ))}
      </div>
    </div>
  );

  return (
    <div className="relative inline-block">
      <button
        ref={trigger}
        type="button"
        className="rounded-md border border-border px-2 py-1 text-sm"
        onClick={() => {
          const start = startingPoint(value);
          setPending(start);
          setView(viewOf(start.date));
          setOpen(!open);
        }}
      >
        {dateTimeTrigger(valid, placeholder)}
      </button>
      {open && (
        <PickerPanel trigger={trigger} panel={panel} withTime portal={portal} layer={120}>
          <div className="flex gap-3">
            <div className="flex-1">
              <MonthGrid view={view} onView={setView} value={pending.date} onPick={(date) => setPending({ ...pending, date })} />
            </div>
            <div>
              <div className="mb-1 text-sm">时间</div>
              <div className="flex gap-1">
                {column('小时', HOURS, pending.hour, (hour) => setPending({ ...pending, hour }))}
                {column('分钟', MINUTES, pending.minute, (minute) => setPending({ ...pending, minute }))}
              </div>
            </div>
          </div>
          <div className="mt-2 flex items-center gap-2 border-t border-border pt-2 text-sm">
            <span className="flex-1 text-muted-foreground">{dateTimeTrigger(pendingValue, placeholder)}</span>
            <button type="button" className="px-2" onClick={() => setOpen(false)}>
              取消
            </button>
            {valid && (
              <button
                type="button"
                className="px-2"
                onClick={() => {
                  onChange('');
                  setOpen(false);
                }}
              >
                清空
              </button>
            )}
            <button
              type="button"
              className="rounded bg-primary px-3 py-1 text-primary-foreground"
              onClick={() => {
                onChange(dateTimeOrEmpty(pendingValue));
                setOpen(false);
              }}
            >
              确定
            </button>
          </div>
        </PickerPanel>
      )}
    </div>
  );
}
