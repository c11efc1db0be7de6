import type { ReactNode } from 'react';
import { visibleLength } from './cjk';
import { splitHashtags } from './codeKind';
import { useCopied } from '../clipboard/useCopied';
import { MARKDOWN_TEXT } from './texts';

export function CodeBox({ language, text, children }: { language: string; text: string; children: ReactNode }) {
  const [copied, copy] = useCopied();
  return (
    <div className="my-2 overflow-hidden rounded-md border border-zinc-200 dark:border-zinc-700" data-code-box="">
      <div className="flex items-center justify-between bg-zinc-100 px-3 py-1 text-xs text-zinc-600 dark:bg-zinc-800 dark:text-zinc-300">
        <span>{language || MARKDOWN_TEXT.code}</span>
        <button type="button" onClick={() => copy(text)}>
          {copied ? MARKDOWN_TEXT.copied : MARKDOWN_TEXT.copy}
        </button>
      </div>
      <pre className="overflow-x-auto bg-zinc-50 p-3 text-sm dark:bg-zinc-900 dark:text-zinc-100">{children}</pre>
    </div>
  );
}

export function CopyTextCard({ text }: { text: string }) {
  const [copied, copy] = useCopied();
  return (
    <div className="my-2 rounded-md border border-amber-200 bg-amber-50 p-3 dark:border-amber-700 dark:bg-amber-950" data-copy-text="">
      <div className="mb-2 flex items-center justify-between text-xs text-amber-800 dark:text-amber-200">
        <span>{MARKDOWN_TEXT.copyTextTitle(visibleLength(text))}</span>
        <button type="button" onClick={() => copy(text)}>
          {copied ? MARKDOWN_TEXT.copied : MARKDOWN_TEXT.copyText}
        </button>
      </div>
      <div className="whitespace-pre-wrap text-sm text-zinc-800 dark:text-zinc-100">
        {splitHashtags(text).map((part, index) =>
          part.hashtag ? (
            <span key={index} data-hashtag="" className="text-sky-700 dark:text-sky-300">
              {part.text}
            </span>
          ) : (
            part.text
          ),
        )}
      </div>
    </div>
  );
}
