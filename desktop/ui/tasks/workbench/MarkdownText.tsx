// Stand-in for the shared markdown renderer until it lands: the text as plain React text, which is
// always safe; the call sites already pass what the renderer will take.
export function MarkdownText({ text, className = '' }: { text: string; className?: string }) {
  return <div className={`whitespace-pre-wrap break-words ${className}`}>{text}</div>;
}
