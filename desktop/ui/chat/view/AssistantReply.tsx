import { useEffect, useMemo, useState } from 'react';
import { beijingClock } from '../../shared/time/beijing';
import { LazyMarkdown } from '../../shared/markdown';
import type { ChatMessage } from '../engine';
import { QuestionForm, ReplyQuestion } from '../questions';
import { buildItems, StepChain, ThinkingBlock, type ReplyItem } from '../steps';
import { ResultView } from '../steps/results/ResultView';
import { forgetPhase, RunningFooter } from '../steps/RunningFooter';
import { copyText } from './actions';
import { ScreenshotButton } from '../screen/ScreenshotButton';
import { BalanceNotice } from './BalanceNotice';
import { useCardRenderer, type CardItem } from './cardSlot';
import { FileExports } from './FileExports';
import { referencedFileIds } from './fileReferences';
import { foldText } from './fold';
import { generationProgress, offersCandidates, uniqueImages } from './generatedMedia';
import { GeneratedImages, GenerationTiles } from './GeneratedImages';
import { GeneratedVideos } from './VideoTile';
import { durationLabel, readUsage, usageLabel, usageTitle } from './labels';
import { NextSteps } from './NextSteps';
import { PersistStatus } from './PersistStatus';
import { prepareBody } from './prepare';
import { VIEW_TEXT } from './texts';
import type { MessageViewProps } from './types';

function Item({ item, streaming, active, thinking, send }: { item: ReplyItem; streaming: boolean; active: boolean; thinking: boolean; send?: (text: string) => void }) {
  if (item.type === 'text') return <LazyMarkdown text={item.text} streaming={streaming} />;
  if (item.type === 'chain') return <StepChain entries={item.entries} active={active} thinking={thinking} send={send} />;
  return <Card card={item} send={send} />;
}

function Card({ card, send }: { card: CardItem; send?: (text: string) => void }) {
  const drawn = useCardRenderer()?.(card, send);
  if (drawn) return <>{drawn}</>;
  if (card.kind === 'skeleton') return <div className="my-2 h-24 animate-pulse rounded-md bg-zinc-100 dark:bg-zinc-800" data-card="skeleton" data-chart-type={card.chartType} />;
  return <ResultView kind="markdown" result={card.step.result} />;
}

function UsageLine({ message, body }: { message: ChatMessage; body: string }) {
  const usage = readUsage(message.usage);
  if (message.durationMs === undefined && usage.total === undefined) return null;
  return (
    <div className="flex gap-2 text-xs text-zinc-500 dark:text-zinc-400">
      {message.durationMs !== undefined && <span>{durationLabel(message.durationMs)}</span>}
      <span title={usageTitle(usage)}>{usageLabel(body, usage)}</span>
    </div>
  );
}

export function AssistantReply({ message, conversation, agentName, latest = false, viewOnly = false, onBranch, nextSteps }: MessageViewProps) {
  const prepared = useMemo(() => prepareBody(message), [message]);
  const pending = Boolean(message.pending);
  const body = prepared.showBody ? prepared.body : '';
  const items = useMemo(() => buildItems(body, message.tools ?? [], prepared.reasoning, pending), [body, message.tools, prepared.reasoning, pending]);
  const interactive = latest && !pending && !viewOnly;
  const send = interactive && conversation ? (text: string) => void conversation.send(text) : undefined;
  const [expanded, setExpanded] = useState(false);
  const textLength = items.reduce((sum, item) => sum + (item.type === 'text' ? item.text.trim().length : 0), 0);
  const fold = !pending && textLength > 600 ? foldText(items.flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('\n\n')) : null;
  const lastText = items.map((item) => item.type).lastIndexOf('text');
  const showThinkingAlone = prepared.thinking && !prepared.reasoning.trim();
  const name = message.name || agentName || VIEW_TEXT.defaultName;
  const progress = pending ? generationProgress(message.tools) : null;
  useEffect(() => {
    if (!pending) forgetPhase(message.id);
  }, [pending, message.id]);

  return (
    <div className="group flex gap-2" data-testid="chat-message" data-role="assistant" data-message-id={message.id} data-agent-ids={message.agentId ?? ''}>
      <div className="h-8 w-8 shrink-0 overflow-hidden rounded-full bg-zinc-200 dark:bg-zinc-700" aria-hidden>
        {message.avatar && <img src={message.avatar} alt="" className="h-full w-full object-cover" />}
      </div>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2 text-xs text-zinc-500 dark:text-zinc-400">
          <span className="font-medium text-zinc-700 dark:text-zinc-200">{name}</span>
          <span>{beijingClock(message.createdAt)}</span>
        </div>
        {showThinkingAlone && <ThinkingBlock text="" thinking />}
        {fold && !expanded ? (
          <>
            <LazyMarkdown text={fold.shown} />
            {items.filter((item) => item.type === 'card').map((item, index) => <Item key={index} item={item} streaming={false} active={false} thinking={false} send={send} />)}
            {fold.hiddenTitles.length > 0 && (
              <div className="text-xs text-zinc-500">
                {VIEW_TEXT.moreParts(fold.hiddenTitles.length)}
                {fold.hiddenTitles.join('、')}
              </div>
            )}
          </>
        ) : (
          items.map((item, index) => (
            <Item key={index} item={item} streaming={pending && index === lastText} active={pending && index === items.length - 1} thinking={prepared.thinking} send={send} />
          ))
        )}
        {fold && (
          <button type="button" className="text-xs text-sky-700 underline dark:text-sky-300" onClick={() => setExpanded(!expanded)}>
            {expanded ? VIEW_TEXT.collapseDetails : VIEW_TEXT.expandDetails}
          </button>
        )}
        {pending && progress && <GenerationTiles progress={progress} />}
        <GeneratedImages
          images={uniqueImages(message.generatedImages)}
          onChoose={send && offersCandidates(message.tools) ? send : undefined}
        />
        <GeneratedVideos videos={uniqueImages(message.generatedVideos)} />
        {!pending && <FileExports ids={referencedFileIds(prepared.body, [...(message.generatedImages ?? []), ...(message.generatedVideos ?? [])])} />}
        {prepared.questionSection && (
          <div className={`my-2 rounded-md border p-2 ${latest ? 'border-amber-300 bg-amber-50 dark:border-amber-700 dark:bg-amber-950' : 'border-zinc-200 dark:border-zinc-700'}`}>
            <div className="text-xs font-medium">{latest ? VIEW_TEXT.needsAnswer : VIEW_TEXT.asked}</div>
            <LazyMarkdown text={prepared.questionSection} />
          </div>
        )}
        {prepared.balanceNotice && <BalanceNotice details={prepared.noticeDetails} />}
        <ReplyQuestion message={message} conversation={conversation} />
        {prepared.askQuestions && (
          <QuestionForm
            interrupt={{ questions: prepared.askQuestions }}
            state={latest ? 'active' : 'expired'}
            draftKey={`ask-${message.id}`}
            variant="inline"
            onSubmit={({ answer, display }) => void conversation?.send(answer, { display })}
          />
        )}
        {interactive && nextSteps && !message.interrupt && !prepared.askQuestions && !prepared.questionSection && <NextSteps offer={nextSteps} />}
        <PersistStatus message={message} conversation={conversation} />
        {pending ? (
          <RunningFooter
            replyId={message.id}
            tools={message.tools ?? []}
            thinking={prepared.thinking}
            reasoning={prepared.reasoning}
            bodyLength={prepared.body.length}
            runStartedAt={message.runStartedAt}
          />
        ) : (
          <>
            <UsageLine message={message} body={prepared.body} />
            <div className="mt-1 flex gap-2 text-xs text-zinc-500 opacity-0 group-hover:opacity-100 focus-within:opacity-100" data-snapshot-ignore="">
              {prepared.body.trim() && (
                <button type="button" onClick={() => void copyText(prepared.body)}>
                  {VIEW_TEXT.copy}
                </button>
              )}
              <ScreenshotButton />
              {!viewOnly && (
                <>
                  <button type="button" onClick={() => conversation?.regenerate(message.id)}>
                    {VIEW_TEXT.regenerate}
                  </button>
                  {onBranch && (
                    <button type="button" onClick={() => onBranch(message)}>
                      {VIEW_TEXT.branch}
                    </button>
                  )}
                  <button type="button" onClick={() => void conversation?.removeMessage(message.id)}>
                    {VIEW_TEXT.remove}
                  </button>
                </>
              )}
            </div>
          </>
        )}
      </div>
    </div>
  );
}
