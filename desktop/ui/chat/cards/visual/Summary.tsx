// The summary card with its copy button.
import { Check, Copy } from 'lucide-react';
import { useCopied } from '../../../shared/clipboard/useCopied';
import { SUMMARY_BADGES, summaryCopyText } from './format';
import type { VisualSpec } from './spec';

type SummarySpec = Extract<VisualSpec, { type: 'summary' }>;

const BADGE_CLASSES = {
  done: 'bg-emerald-100 text-emerald-800 dark:bg-emerald-900/60 dark:text-emerald-200',
  partial: 'bg-amber-100 text-amber-800 dark:bg-amber-900/60 dark:text-amber-200',
  blocked: 'bg-rose-100 text-rose-800 dark:bg-rose-900/60 dark:text-rose-200',
} as const;

function Section({ heading, lines, className = '' }: { heading: string; lines: string[]; className?: string }) {
  if (lines.length === 0) return null;
  return (
    <div className={`min-w-0 flex-1 ${className}`}>
      <div className="mb-1 text-xs font-medium text-zinc-500 dark:text-zinc-400">{heading}</div>
      <ul className="list-disc space-y-0.5 pl-4">
        {lines.map((line, index) => (
          <li key={index}>{line}</li>
        ))}
      </ul>
    </div>
  );
}

export function Summary({ spec, narrow }: { spec: SummarySpec; narrow: boolean }) {
  const [copied, copyText] = useCopied();
  const copy = () => copyText(summaryCopyText(spec));
  return (
    <div className="group/summary space-y-3 text-sm">
      <div className="flex items-start gap-2">
        <span className={`shrink-0 rounded px-1.5 py-0.5 text-xs ${BADGE_CLASSES[spec.status]}`}>{SUMMARY_BADGES[spec.status]}</span>
        <h3 className="min-w-0 flex-1 font-semibold">{spec.title}</h3>
        <button type="button" onClick={copy} title="复制卡片内容" aria-label="复制卡片内容" className="opacity-0 group-hover/summary:opacity-100 focus:opacity-100">
          {copied ? <Check size={16} /> : <Copy size={16} />}
        </button>
      </div>
      <p>{spec.conclusion}</p>
      <div>
        <div className="mb-1 text-xs font-medium text-zinc-500 dark:text-zinc-400">{`交付物 ${spec.items.length} 项`}</div>
        <ul className="space-y-1">
          {spec.items.map((item, index) => (
            <li key={index}>
              <span className="font-medium">{item.label}</span>
              {item.desc && <span className="text-zinc-600 dark:text-zinc-400"> {item.desc}</span>}
            </li>
          ))}
        </ul>
      </div>
      <Section heading="关键发现" lines={spec.findings} />
      <div className={`flex gap-3 ${narrow ? 'flex-col' : 'flex-row'}`}>
        <Section heading="下一步" lines={spec.next} />
        <Section heading="风险" lines={spec.risks} className="text-amber-700 dark:text-amber-300" />
      </div>
    </div>
  );
}
