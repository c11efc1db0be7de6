// A tool result drawn by its render kind. Kinds whose drawing belongs to another area (cards,
// sandbox previews) show the result text or markdown until it exists; a result of the wrong
// shape falls back as each kind allows.
import { LazyMarkdown } from '../../../shared/markdown';
import { FileDownloadRow } from '../FileDownloadRow';
import { resultText } from '../resultText';
import { ChartResult } from './ChartResult';
import { CitationList } from './CitationList';
import { CodeDiff } from './CodeDiff';
import { citationFallback, readChart, readCitations, readImage, readSearchLinks, readTable, readWebPreview } from './read';
import { SearchList } from './SearchList';
import { TableResult } from './TableResult';
import { WebPreviewCard } from './WebPreviewCard';

function TextResult({ text }: { text: string }) {
  return <pre className="whitespace-pre-wrap break-words text-xs">{text}</pre>;
}

const rawJson = (result: unknown) => (typeof result === 'string' ? result : JSON.stringify(result ?? null, null, 2));

const MARKDOWN_KINDS = new Set(['markdown', 'visual', 'a2ui', 'douyin-works', 'douyin-users']);

export function ResultView({ kind, result }: { kind: string | null; result: unknown }) {
  switch (kind) {
    case 'citation-list': {
      const list = readCitations(result);
      return list ? <CitationList {...list} /> : <TextResult text={citationFallback(result)} />;
    }
    case 'web-preview':
      return <WebPreviewCard preview={readWebPreview(result)} />;
    case 'table': {
      const table = readTable(result);
      return table ? <TableResult table={table} /> : <TextResult text={rawJson(result)} />;
    }
    case 'search': {
      const links = readSearchLinks(result);
      return links ? <SearchList links={links} /> : <TextResult text={rawJson(result)} />;
    }
    case 'image': {
      const image = readImage(result);
      return image ? <img src={image.src} alt={image.alt} referrerPolicy="no-referrer" className="max-h-80 rounded" /> : <TextResult text={resultText(result)} />;
    }
    case 'chart': {
      const bars = readChart(result);
      return bars ? <ChartResult bars={bars} /> : <TextResult text={resultText(result)} />;
    }
    case 'code-diff':
      return <CodeDiff text={resultText(result)} />;
    case 'file':
      return <FileDownloadRow result={result} />;
  }
  if (kind && MARKDOWN_KINDS.has(kind)) return <LazyMarkdown text={resultText(result)} />;
  return <TextResult text={resultText(result)} />;
}
