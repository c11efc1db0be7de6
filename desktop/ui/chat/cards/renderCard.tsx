// The reply view's card renderer: visual cards, A2UI surfaces and their skeleton. A card whose
// input cannot be read draws nothing (the tool's detail panel still shows the raw result).
import { useMemo } from 'react';
import type { CardRenderer } from '../view';
import type { ToolStep } from '../engine/types';
import { SandboxPreview } from '../sandbox/SandboxPreview';
import { readSandboxResult } from '../sandbox/sandboxResult';
import { readA2uiInput } from './a2ui/input';
import { AccountList } from './douyin/AccountList';
import { readDouyinAccounts, readDouyinWorks } from './douyin/readers';
import { WorksStrip } from './douyin/WorksStrip';
import { LazyA2uiCard } from './A2uiLazy';
import { VisualSkeleton } from './Skeleton';
import { readVisualSpec, VisualCard } from './visual';

function VisualStepCard({ step }: { step: ToolStep }) {
  const spec = useMemo(() => readVisualSpec(step.result), [step.result]);
  return spec ? <VisualCard spec={spec} /> : null;
}

function A2uiStepCard({ step, send }: { step: ToolStep; send?: (text: string) => void }) {
  const input = useMemo(() => readA2uiInput(step.result), [step.result]);
  return input ? <LazyA2uiCard key={input.surfaceId} input={input} interactive={Boolean(send)} send={send} /> : null;
}

function WorksStepCard({ step }: { step: ToolStep }) {
  const works = useMemo(() => readDouyinWorks(step.result), [step.result]);
  return works.length > 0 ? <WorksStrip works={works} /> : null;
}

function AccountsStepCard({ step, send }: { step: ToolStep; send?: (text: string) => void }) {
  const accounts = useMemo(() => readDouyinAccounts(step.result), [step.result]);
  return accounts.length > 0 ? <AccountList accounts={accounts} send={send} /> : null;
}

function SandboxStepCard({ step }: { step: ToolStep }) {
  const result = useMemo(() => readSandboxResult(step.result), [step.result]);
  return result ? <SandboxPreview result={result} /> : null;
}

export const renderCard: CardRenderer = (card, send) => {
  if (card.kind === 'sandbox-preview') return <SandboxStepCard step={card.step} />;
  if (card.kind === 'douyin-works') return <WorksStepCard step={card.step} />;
  if (card.kind === 'douyin-users') return <AccountsStepCard step={card.step} send={send} />;
  if (card.kind === 'skeleton') return <VisualSkeleton chartType={card.chartType} />;
  if (card.kind === 'visual') return <VisualStepCard step={card.step} />;
  if (card.kind === 'a2ui') return <A2uiStepCard step={card.step} send={send} />;
  return null;
};
