import { useState, type ReactNode } from 'react';
import { todayText } from '../dates';
import { MonthGrid, PickerPanel, usePicker, viewOf } from './PickerPanel';
import { dateTrigger, isDateValue } from './pickerValues';

interface Props {
  value: string;
  onChange(value: string): void;
  placeholder?: string;
  min?: string;
  max?: string;
  title?: string;
  trigger?: ReactNode;
  portal?: boolean;
  layer?: number;
}

export function DatePicker({ value, onChange, placeholder, min, max, title, trigger: custom, portal = true, layer = 120 }: Props) {
  const { open, setOpen, trigger, panel } = usePicker();
  const [view, setView] = useState(() => viewOf(isDateValue(value) ? value : todayText()));
  return (
    <div className="relative inline-block">
      <button
        ref={trigger}
        type="button"
        title={title}
        className="rounded-md border border-border px-2 py-1"
        onClick={() => {
          setView(viewOf(isDateValue(value) ? value : todayText()));
          setOpen(!open);
        }}
      >
        {custom ?? dateTrigger(value, placeholder)}
      </button>
      {open && (
        <PickerPanel trigger={trigger} panel={panel} withTime={false} portal={portal} layer={layer}>
          <MonthGrid
            view={view}
            onView={setView}
            value={value}
            min={min}
            max={max}
            onPick={(date) => {
              onChange(date);
              setOpen(false);
            }}
          />
        </PickerPanel>
      )}
    </div>
  );
}
