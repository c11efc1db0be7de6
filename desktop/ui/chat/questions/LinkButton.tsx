import { useState } from 'react';
import type { QuestionLink } from '../../shell/questions';
import { openQuestionLink } from './questionLinks';
import { FORM_TEXT } from './texts';

export function LinkButton({ link }: { link: QuestionLink }) {
  const [opening, setOpening] = useState(false);
  const open = async () => {
    if (opening) return;
    setOpening(true);
    try {
      await openQuestionLink(link);
    } finally {
      setOpening(false);
    }
  };
  return (
    <button type="button" disabled={opening} className="my-1 rounded border border-sky-300 px-2 py-0.5 text-xs text-sky-700 dark:border-sky-700 dark:text-sky-300" onClick={() => void open()}>
      {opening ? FORM_TEXT.opening : link.label}
    </button>
  );
}
