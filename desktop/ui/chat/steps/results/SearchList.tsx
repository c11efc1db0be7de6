import { openBrowserWindow } from '../../../shell/host';
import type { SearchLink } from './read';

const isWeb = (url: string) => /^https?:\/\//i.test(url);

export function SearchList({ links }: { links: SearchLink[] }) {
  return (
    <ul className="space-y-1" data-result="search">
      {links.map((link, index) => (
        <li key={index}>
          {isWeb(link.url) ? (
            <a
              href={link.url}
              rel="noopener noreferrer"
              target="_blank"
              className="text-sky-700 underline dark:text-sky-300"
              onClick={(event) => {
                event.preventDefault();
                void openBrowserWindow(link.url);
              }}
            >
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
