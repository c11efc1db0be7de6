// The reply renderer: GitHub-flavoured markdown with math and highlighted code. Raw HTML in the
// text shows as text (no raw-HTML plug-in); every address passes the allow-list.
import 'katex/dist/katex.min.css';
import { memo, startTransition, useEffect, useMemo, useState, type ReactNode } from 'react';
import Markdown, { defaultUrlTransform, type Components, type UrlTransform } from 'react-markdown';
import rehypeHighlight from 'rehype-highlight';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import { createBlockSplitter, documentBlocks, hasDefinitions, groupBlocks, groupPieces, joinContinuations, keyPieces, type KeyedPiece } from './blocks';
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
// A finished text is drawn in parts of about this many characters: the first at once, the rest a
// few per task so a long reply never holds the page.
const PART_SIZE = 2000;
// The first part is about a screen; the first stretch is a little longer, so that part is whole.
const FIRST_PART_SIZE = PART_SIZE / 2;
const FIRST_CUT = PART_SIZE;
// Past this many parts a reply's first frame leaves out highlighting and formulas; shorter ones are
// drawn whole at once, so scrolling back through history never flashes them unfinished.
const LONG_REPLY_PARTS = 3;
const CUT_STEP = PART_SIZE * 2;

/** A part of a reply: parsed once, kept while its text stays the same. */
const Part = memo(function Part({ text, finish }: { text: string; finish: Finish }) {
  return (
    <div className={PART_CLASS}>
      <Document text={text} finish={finish} />
    </div>
  );
});

/** How much of a text to cut: a first stretch now and more after each commit, up to all of it. */
function useProgressiveCut(length: number): number {
  const [cut, setCut] = useState(FIRST_CUT);
  const pending = cut < length;
  useEffect(() => {
    if (!pending) return;
    const timer = setTimeout(() => startTransition(() => setCut((at) => at + CUT_STEP)), 0);
    return () => clearTimeout(timer);
  }, [pending, cut]);
  return cut;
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
 * A reply that arrives finished, in parts of about `PART_SIZE`. Only a first stretch of the text is
 * cut and drawn at once, the rest a stretch per task: a part shows once the text after it is cut,
 * so it is the part the whole text would give.
 */
function FinishedParts({ text }: { text: string }) {
  const [split] = useState(createBlockSplitter);
  const cut = useProgressiveCut(text.length);
  const whole = cut >= text.length || hasDefinitions(text);
  const stretch = whole ? null : split(text.slice(0, cut)).settled;
  const parts = useMemo(() => {
    if (!stretch) return keyPieces(groupBlocks(documentBlocks(text), PART_SIZE, FIRST_PART_SIZE));
    // the last piece and part may still grow with the text after them
    return keyPieces(groupBlocks(joinContinuations(stretch).slice(0, -1), PART_SIZE, FIRST_PART_SIZE)).slice(0, -1);
  }, [stretch ?? text]); // eslint-disable-line react-hooks/exhaustive-deps
  const finish = useSettledAfterFirstFrame(text.length > LONG_REPLY_PARTS * PART_SIZE) ? 'full' : 'bare';
  return (
    <>
      {parts.map((part) => (
        <Part key={part.key} text={part.text} finish={finish} />
      ))}
    </>
  );
}

const samePieces = (a: KeyedPiece[], b: KeyedPiece[]) => a.length === b.length && a.every((piece, index) => piece.key === b[index].key && piece.text === b[index].text);

/**
 * Pieces of a reply drawn live, each parsed once. A closed group skips layout off screen; the open
 * one, still taking pieces, does not, since a skipped box keeps its old size while it fills.
 */
const LiveGroup = memo(
  function LiveGroup({ pieces, closed }: { pieces: KeyedPiece[]; closed: boolean }) {
    return (
      <div className={closed ? PART_CLASS : undefined}>
        {pieces.map((piece) => (
          <Piece key={piece.key} text={piece.text} />
        ))}
      </div>
    );
  },
  (a, b) => a.closed === b.closed && samePieces(a.pieces, b.pieces),
);

const Piece = memo(function Piece({ text }: { text: string }) {
  return <Document text={text} finish="full" />;
});

/**
 * A reply drawn live: the text is cut at its end only, finished blocks keep their drawing and only
 * the last block is repaired and parsed per frame. When the stream ends the same cut is kept, so
 * only pieces that changed are parsed again.
 */
function LiveParts({ text, streaming }: { text: string; streaming: boolean }) {
  const [split] = useState(createBlockSplitter);
  const cut = streaming ? split(text) : null;
  const settled = cut?.settled;
  const groups = useMemo(() => groupPieces(keyPieces(settled ? joinContinuations(settled) : documentBlocks(text)), PART_SIZE), [settled ?? text]); // eslint-disable-line react-hooks/exhaustive-deps
  const tail = cut?.tail;
  return (
    <>
      {groups.map((pieces, index) => (
        <LiveGroup key={pieces[0].key} pieces={pieces} closed={!streaming || index < groups.length - 1} />
      ))}
      {tail !== undefined && <Document text={repairStreamedText(tail)} finish="math" />}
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
        {mountedLive ? <LiveParts text={prepared} streaming={streaming} /> : <FinishedParts text={prepared} />}
      </div>
    </MarkdownContext.Provider>
  );
}
