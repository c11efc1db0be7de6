// Markdown from the market and third parties (skill files, descriptions): GitHub-flavoured, raw HTML
// shown as text, links to the web and mail only, images from the web or inline data without a referrer.
import Markdown, { type Components, type UrlTransform } from 'react-markdown';
import remarkGfm from 'remark-gfm';
import { ExternalLink } from './ExternalLink';
import { marketUrl } from './urlPolicy';

const urlTransform: UrlTransform = (url, key) => marketUrl(url, key === 'src' ? 'src' : 'href');

const COMPONENTS: Components = {
  a: ({ href, children }) => (href ? <ExternalLink href={href}>{children}</ExternalLink> : <span>{children}</span>),
  img: ({ src, alt }) => (typeof src === 'string' && src ? <img src={src} alt={alt ?? ''} referrerPolicy="no-referrer" className="max-w-full" /> : null),
  ul: ({ children }) => <ul className="my-1 list-disc pl-6">{children}</ul>,
  ol: ({ start, children }) => (
    <ol start={start} className="my-1 list-decimal pl-6">
      {children}
    </ol>
  ),
  pre: ({ children }) => <pre className="my-2 overflow-x-auto rounded bg-muted p-2 text-xs">{children}</pre>,
};

export default function MarketMarkdown({ text }: { text: string }) {
  return (
    <div className="break-words text-sm leading-relaxed [&_h1]:text-lg [&_h1]:font-semibold [&_h2]:font-semibold [&_p]:my-1" data-markdown="market">
      <Markdown remarkPlugins={[remarkGfm]} urlTransform={urlTransform} components={COMPONENTS}>
        {text}
      </Markdown>
    </div>
  );
}
