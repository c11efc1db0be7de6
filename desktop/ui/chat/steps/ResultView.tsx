// A tool result drawn by its render kind; kinds without their own drawing yet show the result text.
import { LazyMarkdown } from '../../shared/markdown';
import { openBrowserWindow } from '../../shell/host';
import { isRecord } from '../engine/types';
import { FileDownloadRow } from './FileDownloadRow';
import { resultObject, resultText } from './resultText';

interface Link {
  url: string;
  title: string;
  snippet: string;
}

function searchLinks(result: unknown): Link[] | null {
  const value = typeof result === 'string' ? (() => { try { return JSON.parse(result) as unknown; } catch { return null; } })() : result;
  const list = Array.isArray(value) ? value : isRecord(value) ? (value.results ?? value.hits) : null;
  if (!Array.isArray(list)) return null;
  return list.filter(isRecord).map((entry) => ({
    url: typeof entry.url === 'string' ? entry.url : '',
    title: typeof entry.title === 'string' ? entry.title : String(entry.url ?? ''),
    snippet: typeof entry.snippet === 'string' ? entry.snippet : typeof entry.content === 'string' ? entry.content : '',
  }));
}

const isWeb = (url: string) => /^https?:\/\//i.test(url);

function SearchList({ links }: { links: Link[] }) {
  return (
    <ul className="space-y-1" data-result="search">
      {links.map((link, index) => (
        <li key={index}>
          {isWeb(link.url) ? (
            <a href={link.url} rel="noopener noreferrer" target="_blank" className="text-sky-700 underline dark:text-sky-300" onClick={(event) => { event.preventDefault(); void openBrowserWindow(link.url); }}>
              {link.title}
            </a>
          ) : (
            <span>{link.title}</span>
          )}
          {link.snippet && <div className="text-xs text-zinc-500 dark:text-zinc-400">{link.snippet}</div>}
        </li>
      ))}
    </ul>
  );
}

function ImageResult({ result }: { result: unknown }) {
  const record = resultObject(result);
  const src = [record?.url, record?.image, record?.src].find((value): value is string => typeof value === 'string' && isWeb(value));
  if (!src) return <TextResult text={resultText(result)} />;
  return <img src={src} alt={typeof record?.alt === 'string' ? record.alt : 'image'} referrerPolicy="no-referrer" className="max-h-80 rounded" />;
}

function TextResult({ text }: { text: string }) {
  return <pre className="whitespace-pre-wrap break-words text-xs">{text}</pre>;
}

export function ResultView({ kind, result }: { kind: string | null; result: unknown }) {
  if (kind === 'search') {
    const links = searchLinks(result);
    return links ? <SearchList links={links} /> : <TextResult text={resultText(result)} />;
  }
  if (kind === 'image') return <ImageResult result={result} />;
  if (kind === 'file') return <FileDownloadRow result={result} />;
  if (kind === 'markdown' || kind === 'visual' || kind === 'a2ui') return <LazyMarkdown text={resultText(result)} />;
  return <TextResult text={resultText(result)} />;
}
