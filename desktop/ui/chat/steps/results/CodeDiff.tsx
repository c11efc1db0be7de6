import { readDiff } from './read';

const CHANGE_CLASS = { added: 'text-green-700 dark:text-green-400', removed: 'text-red-700 dark:text-red-400', same: '' };

export function CodeDiff({ text }: { text: string }) {
  return (
    <pre className="overflow-x-auto text-xs" data-result="code-diff">
      {readDiff(text).map((line, index) => (
        <div key={index} className={CHANGE_CLASS[line.change]}>
          {line.text || ' '}
        </div>
      ))}
    </pre>
  );
}
