// The reply renderer: GitHub-flavoured markdown with math and highlighted code. Raw HTML in the
// text shows as text (no raw-HTML plug-in); every address passes the allow-list.
import 'katex/dist/katex.min.css';
import { memo, startTransition, useEffect, useMemo, useState, type ReactNode } from 'react';
import Markdown, { defaultUrlTransform, type Components, type UrlTransform } from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import { documentBlocks, groupBlocks, splitBlocks } from './blocks';
import { CodeBox, CopyTextCard } from './CodeBlocks';
import { codeKind, isWebUrl } from './codeKind';
import { MarkdownContext, type MarkdownEnvironment } from './context';
import { classesOf, hastText, type HastLike } from './hast';
import { HIGHLIGHT_LANGUAGES } from './languages';
import { CodeLink, MarkdownLink } from './MarkdownLink';
import { MarkdownImage } from './MarkdownMedia';
import { MATH_TAG, MathFormula, rehypeMathPlaceholders } from './math';
import { prepareMarkdown, repairStreamedText } from './prepare';
import type { ProseTransformer } from './prose';
import { allowedUrl, mentionsVnc } from './urlPolicy';

// The syntax plug-ins build their parser extensions whenever a document attaches them, and a
// document attaches its plug-ins on every render: build them once and hand every document the same.
type SyntaxData = Record<string, unknown[]>;
type SyntaxPlugin = (this: { data(): SyntaxData }) => void;
const SYNTAX: SyntaxData = {};
for (const plugin of [remarkGfm, remarkMath] as unknown as SyntaxPlugin[]) plugin.call({ data: () => SYNTAX });
const remarkSyntaxOnce: SyntaxPlugin = function () {
  const data = this.data();
  for (const [key, extensions] of Object.entries(SYNTAX)) data[key] = [...(data[key] ?? []), ...extensions];
};
const REMARK_PLUGINS = [remarkSyntaxOnce] as never[];
const REHYPE_PLAIN = [rehypeMathPlaceholders] as never[];
// The highlighter registers all its languages whenever it is attached, and a document attaches
// its plug-ins on every render: attach it once and hand out the same transform.
const highlightTransform = rehypeHighlight({ languages: HIGHLIGHT_LANGUAGES });
const rehypeHighlightOnce = () => highlightTransform;
const REHYPE_HIGHLIGHTED = [rehypeMathPlaceholders, rehypeHighlightOnce] as never[];
const REHYPE_NONE = [] as never[];

/** How much of the drawing a text gets: all, formulas without highlighting (a streamed tail), or
 * neither (the first frame of a long reply, so KaTeX and the highlighter never hold it up). */
type Finish = 'full' | 'math' | 'bare';
const REHYPE_BY_FINISH: Record<Finish, never[]> = { full: REHYPE_HIGHLIGHTED, math: REHYPE_PLAIN, bare: REHYPE_NONE };

const urlTransform: UrlTransform = (url, key) => allowedUrl(url, key === 'src' ? 'src' : 'href') ?? defaultUrlTransform(url);

function languageOf(node: HastLike | undefined): string {
  return classesOf(node).find((name) => name.startsWith('language-'))?.slice('language-'.length) ?? '';
}

const heading = (className: string) =>
  function Heading({ children }: { children?: ReactNode }) {
    return <div className={className}>{children}</div>;
  };

const COMPONENTS = {
  [MATH_TAG]: ({ node }: { node?: HastLike }) => <MathFormula tex={String(node?.properties?.tex ?? '')} display={node?.properties?.display === true} />,
  a: ({ href, children }) => <MarkdownLink href={href}>{children}</MarkdownLink>,
  img: ({ src, alt }) => <MarkdownImage src={typeof src === 'string' ? src : undefined} alt={alt} />,
  pre: ({ node, children }) => {
    const code = (node as HastLike | undefined)?.children?.find((child) => child.tagName === 'code');
    const text = hastText(code).replace(/\n$/, '');
    const language = languageOf(code);
    if (codeKind(language, text) === 'copy-text') return <CopyTextCard text={text} />;
    return (
      <CodeBox language={language} text={text}>
        {children}
      </CodeBox>
    );
  },
  code: ({ className, children }) => {
    const text = typeof children === 'string' ? children : '';
    const isBlock = Boolean(className?.includes('language-')) || text.includes('\n');
    if (isBlock) return <code className={className}>{children}</code>;
    if (isWebUrl(text)) return <CodeLink url={text} />;
    return <code className="rounded bg-zinc-100 px-1 text-[0.9em] dark:bg-zinc-800">{children}</code>;
  },
  table: ({ children }) => (
    <div className="my-2 overflow-x-auto" data-table-scroll="">
      <table className="tabular-nums [&_td:not(:first-child)]:whitespace-nowrap [&_td]:border [&_td]:px-2 [&_th]:border [&_th]:px-2 [&_th:not(:first-child)]:whitespace-nowrap">
        {children}
      </table>
    </div>
  ),
  ol: ({ start, children }) => (
    <ol start={start} className="my-1 list-decimal pl-6">
      {children}
    </ol>
  ),
  ul: ({ children, className }) => <ul className={className ?? 'my-1 list-disc pl-6'}>{children}</ul>,
  h1: heading('mt-3 mb-1 text-xl font-semibold'),
  h2: heading('mt-3 mb-1 text-lg font-semibold'),
  h3: heading('mt-2 mb-1 text-base font-semibold'),
  h4: heading('mt-2 mb-1 text-base font-semibold'),
  h5: heading('mt-2 mb-1 text-base font-semibold'),
  h6: heading('mt-2 mb-1 text-base font-semibold'),
} as Components;

function Document({ text, finish }: { text: string; finish: Finish }) {
  return (
    <Markdown
      remarkPlugins={REMARK_PLUGINS}
      rehypePlugins={REHYPE_BY_FINISH[finish]}
      urlTransform={urlTransform}
      components={COMPONENTS}
    >
      {text}
    </Markdown>
  );
}

// Off-screen parts skip layout and painting until they scroll near.
const PART_CLASS = '[content-visibility:auto] [contain-intrinsic-size:auto_10rem]';
// A finished text is drawn in parts of about this many characters: the first at once (about a
// screen), the rest a few per task so a long reply never holds the page.
const PART_SIZE = 2000;
const FIRST_PARTS = 1;
// Past this many parts a reply's first frame leaves out highlighting and formulas; shorter ones are
// drawn whole at once, so scrolling back through history never flashes them unfinished.
const LONG_REPLY_PARTS = 3;
const PARTS_PER_STEP = 2;

/** A part of a reply: parsed once, kept while its text stays the same. */
const Part = memo(function Part({ text, finish }: { text: string; finish: Finish }) {
  return (
    <div className={PART_CLASS}>
      <Document text={text} finish={finish} />
    </div>
  );
});

/** How many of `total` parts to draw: all, or when `gradual` the first few now and more after each commit. */
function useProgressiveCount(total: number, gradual: boolean): number {
  const [shown, setShown] = useState(FIRST_PARTS);
  const pending = gradual && shown < total;
  useEffect(() => {
    if (!pending) return;
    const timer = setTimeout(() => startTransition(() => setShown((count) => count + PARTS_PER_STEP)), 0);
    return () => clearTimeout(timer);
  }, [pending, shown]);
  return gradual ? Math.min(shown, total) : total;
}

/** When `waits`, false for the first frame and true from the next task on. */
function useSettledAfterFirstFrame(waits: boolean): boolean {
  const [settled, setSettled] = useState(!waits);
  useEffect(() => {
    if (settled) return;
    const timer = setTimeout(() => startTransition(() => setSettled(true)), 0);
    return () => clearTimeout(timer);
  }, [settled]);
  return settled;
}

/**
 * Keys that stay with a part while text is added after it and when neighbouring list items are
 * joined at the end of a stream: where the part would start if every gap were one blank line.
 */
function partKeys(parts: string[]): number[] {
  let at = 0;
  return parts.map((part) => {
    const key = at;
    at += part.length + 2;
    return key;
  });
}

/** How a text is cut: a stream block by block, a finished text in lists-kept pieces, grouped when drawn gradually. */
function cutText(text: string, streaming: boolean, gradual: boolean): string[] {
  if (streaming) return splitBlocks(text);
  const pieces = documentBlocks(text);
  return gradual ? groupBlocks(pieces, PART_SIZE) : pieces;
}

/**
 * The reply's parts. A reply drawn live keeps its parts when it finishes, so only changed ones are
 * parsed again; a reply that arrives finished is drawn gradually.
 */
function ReplyParts({ text, streaming, gradual }: { text: string; streaming: boolean; gradual: boolean }) {
  const parts = useMemo(() => cutText(text, streaming, gradual), [text, streaming, gradual]);
  const keys = partKeys(parts);
  const settled = streaming ? parts.slice(0, -1) : parts;
  const shown = useProgressiveCount(settled.length, gradual && !streaming);
  const finish = useSettledAfterFirstFrame(gradual && !streaming && settled.length > LONG_REPLY_PARTS) ? 'full' : 'bare';
  return (
    <>
      {settled.slice(0, shown).map((part, index) => (
        <Part key={keys[index]} text={part} finish={finish} />
      ))}
      {streaming && parts.length > 0 && <Document text={repairStreamedText(parts[parts.length - 1])} finish="math" />}
    </>
  );
}

export interface ChatMarkdownProps extends Omit<MarkdownEnvironment, 'mentionsVnc'> {
  text: string;
  streaming?: boolean;
  transform?: ProseTransformer;
}

export default function ChatMarkdown({ text, streaming = false, transform, ...environment }: ChatMarkdownProps) {
  const [mountedLive] = useState(streaming);
  const prepared = useMemo(() => prepareMarkdown(text, { transform }), [text, transform]);
  const vnc = mentionsVnc(text);
  const context = useMemo(() => ({ ...environment, mentionsVnc: vnc }), [vnc, environment.resolveFile, environment.openFile, environment.mediaKind]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <MarkdownContext.Provider value={context}>
      <div className="chat-markdown break-words text-sm leading-relaxed" data-markdown="">
        <ReplyParts text={prepared} streaming={streaming} gradual={!mountedLive} />
      </div>
    </MarkdownContext.Provider>
  );
}
