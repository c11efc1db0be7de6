import { createContext } from 'react';

export interface ResolvedFile {
  name: string;
}

export type MediaKind = 'image' | 'video';

export interface MarkdownEnvironment {
  /** Whether the whole text being drawn mentions vnc (the remote-browser rule looks at it). A flag
   * rather than the text, so a growing stream does not redraw every link of its finished parts. */
  mentionsVnc: boolean;
  resolveFile?: (id: string) => ResolvedFile | undefined;
  openFile?: (id: string, how: 'preview' | 'window') => void;
  mediaKind?: (src: string) => MediaKind | undefined;
}

export const MarkdownContext = createContext<MarkdownEnvironment>({ mentionsVnc: false });
