// Our catalog's own views: Text as React text (never markdown HTML), Icon from a fixed list,
// Button with the send state, and SegmentProgress.
import { createComponentImplementation } from '@a2ui/react/v0_9';
import { ButtonApi, CommonSchemas, IconApi, TextApi } from '@a2ui/web_core/v0_9';
import {
  Bell, Calendar, CalendarDays, Check, CircleAlert, House, Info, Pause, Pencil, Play, Plus, RefreshCw, Search, Send,
  Settings, Share2, Star, TriangleAlert, User, Heart, type LucideIcon,
} from 'lucide-react';
import { z } from 'zod';
import { segments } from './segments';
import { useCardState } from './state';

const TEXT_TAGS: Record<string, 'h1' | 'h2' | 'h3' | 'h4' | 'h5' | 'p'> = { h1: 'h1', h2: 'h2', h3: 'h3', h4: 'h4', h5: 'h5' };

export const Text = createComponentImplementation(TextApi, ({ props }) => {
  const text = typeof props.text === 'string' ? props.text : String(props.text ?? '');
  const variant = typeof props.variant === 'string' ? props.variant : 'body';
  const Tag = TEXT_TAGS[variant] ?? 'p';
  const size = variant === 'caption' ? 'text-xs text-zinc-500 dark:text-zinc-400' : Tag === 'p' ? 'text-sm' : 'text-base font-semibold';
  return <Tag className={`m-0 whitespace-pre-wrap break-words ${size}`}>{text}</Tag>;
});

const ICONS: Record<string, LucideIcon> = {
  check: Check, calendarToday: CalendarDays, event: Calendar, info: Info, warning: TriangleAlert, error: CircleAlert,
  star: Star, favorite: Heart, person: User, search: Search, send: Send, share: Share2, settings: Settings,
  refresh: RefreshCw, notifications: Bell, play: Play, pause: Pause, home: House, edit: Pencil, add: Plus,
};

export const Icon = createComponentImplementation(IconApi, ({ props }) => {
  const Drawn = typeof props.name === 'string' ? ICONS[props.name] : undefined;
  return Drawn ? <Drawn size={18} aria-hidden className="inline-block shrink-0" /> : null;
});

const BUTTON_LOOKS: Record<string, string> = {
  primary: 'rounded-md bg-sky-600 px-3 py-1.5 text-white hover:bg-sky-700 disabled:opacity-50',
  borderless: 'px-1 text-sky-700 underline-offset-2 hover:underline disabled:opacity-50 dark:text-sky-300',
  default: 'rounded-md border border-zinc-300 px-3 py-1.5 hover:bg-zinc-50 disabled:opacity-50 dark:border-zinc-600 dark:hover:bg-zinc-800',
};

export const Button = createComponentImplementation(ButtonApi, ({ props, buildChild, context }) => {
  const card = useCardState();
  const pressed = card.phase === 'sent' && card.pressedId === context.componentModel.id;
  const variant = typeof props.variant === 'string' && BUTTON_LOOKS[props.variant] ? props.variant : 'default';
  return (
    <span className="inline-flex items-center gap-2">
      <button type="button" className={`text-sm ${BUTTON_LOOKS[variant]}`} disabled={!card.interactive || card.phase !== 'idle' || props.isValid === false} onClick={props.action}>
        {props.child ? buildChild(props.child) : null}
      </button>
      {pressed && <span className="text-xs text-zinc-500 dark:text-zinc-400">已发送</span>}
    </span>
  );
});

export const SegmentProgressApi = {
  name: 'SegmentProgress',
  schema: z.object({
    total: CommonSchemas.DynamicNumber.optional(),
    done: CommonSchemas.DynamicNumber.optional(),
  }),
};

export const SegmentProgress = createComponentImplementation(SegmentProgressApi, ({ props }) => {
  const { total, done } = segments(props.total, props.done);
  return (
    <div role="progressbar" aria-valuemin={0} aria-valuemax={total} aria-valuenow={done} className="flex w-full gap-1 py-1">
      {Array.from({ length: total }, (_, index) => (
        <span key={index} className={`h-1.5 flex-1 rounded-full ${index < done ? 'bg-sky-600' : 'bg-zinc-200 dark:bg-zinc-700'}`} />
      ))}
    </div>
  );
});
