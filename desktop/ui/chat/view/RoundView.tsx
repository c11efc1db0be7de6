// Several members answering one round side by side: tabs by default, or columns.
import { useState } from 'react';
import type { ChatMessage, Conversation } from '../engine';
import { AssistantReply } from './AssistantReply';
import { cycleTab, firstTab, ROUND_STATE_TEXT, roundState } from './groups';

const TEXT = {
  members: (n: number) => `以下 ${n} 位成员并行发言`,
  toColumns: '切换为分栏',
  toTabs: '切换为标签页',
  tabs: '成员发言',
};

export interface RoundViewProps {
  messages: ChatMessage[];
  conversation: Conversation | null;
  agentName: string;
}

export function RoundView({ messages, conversation, agentName }: RoundViewProps) {
  const [columns, setColumns] = useState(false);
  const [tab, setTab] = useState(() => firstTab(messages));
  const state = roundState(messages);
  const ids = messages.map((message) => message.agentId ?? '').filter(Boolean).join(' ');
  const shown = Math.min(tab, messages.length - 1);
  return (
    <div className="rounded-md border border-zinc-200 p-2 dark:border-zinc-700" data-round="" data-agent-ids={ids}>
      <div className="flex items-center gap-2 text-xs text-zinc-500 dark:text-zinc-400">
        <span aria-hidden>✓</span>
        <span>{TEXT.members(messages.length)}</span>
        <span className={state === 'running' ? 'animate-pulse text-amber-600 dark:text-amber-400' : ''}>{ROUND_STATE_TEXT[state]}</span>
        <button type="button" className="ml-auto underline" onClick={() => setColumns(!columns)}>
          {columns ? TEXT.toTabs : TEXT.toColumns}
        </button>
      </div>
      {columns ? (
        <div className={`mt-2 grid gap-2 ${messages.length >= 3 ? 'grid-cols-3' : 'grid-cols-2'}`}>
          {messages.map((message) => (
            <div key={message.id} className="max-h-[min(560px,70vh)] overflow-y-auto">
              <AssistantReply message={message} conversation={conversation} agentName={agentName} />
            </div>
          ))}
        </div>
      ) : (
        <>
          <div role="tablist" aria-label={TEXT.tabs} className="mt-2 flex gap-1" onKeyDown={(event) => setTab(cycleTab(shown, messages.length, event.key))}>
            {messages.map((message, index) => (
              <button key={message.id} type="button" role="tab" aria-selected={index === shown} className="rounded px-2 py-0.5 text-xs aria-selected:bg-zinc-200 dark:aria-selected:bg-zinc-700" onClick={() => setTab(index)}>
                {message.name || agentName}
              </button>
            ))}
          </div>
          <div role="tabpanel" className="mt-2 max-h-[min(560px,70vh)] overflow-y-auto">
            <AssistantReply message={messages[shown]} conversation={conversation} agentName={agentName} />
          </div>
        </>
      )}
    </div>
  );
}
