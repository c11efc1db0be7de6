import { createContext } from 'react';

export interface ResolvedFile {
  name: string;
}

export type MediaKind = 'image' | 'video';

export interface MarkdownEnvironment {
  /** The whole text being drawn (the remote-browser rule looks at it). */
  sourceText: string;
  resolveFile?: (id: string) => ResolvedFile | undefined;
  openFile?: (id: string, how: 'preview' | 'window') => void;
  mediaKind?: (src: string) => MediaKind | undefined;
}

export const MarkdownContext = createContext<MarkdownEnvironment>({ sourceText: '' });
