export type NodeStatus = 'idle' | 'loading' | 'success' | 'error';
export type BackgroundMode = 'dots' | 'lines' | 'blank';

export interface NodeMetadata {
  status?: NodeStatus;
  errorDetails?: string;
  content?: string;
  storageKey?: string;
  refImageKeys?: string[];
  mimeType?: string;
  prompt?: string;
  composerContent?: string;
  runState?: string;
  [field: string]: unknown;
}

export interface CanvasNode {
  id: string;
  type: string;
  title: string;
  position: { x: number; y: number };
  width: number;
  height: number;
  metadata: NodeMetadata;
}

export interface CanvasConnection {
  id: string;
  fromNodeId: string;
  toNodeId: string;
}

export interface CanvasRecord {
  id: string;
  title: string;
  createdAt: string;
  updatedAt: string;
  nodes: CanvasNode[];
  connections: CanvasConnection[];
  chatSessions: unknown[];
  activeChatId: string | null;
  backgroundMode: BackgroundMode;
  showImageInfo: boolean;
  viewport: { x: number; y: number; k: number };
  directorMode: boolean;
  generationDefaults?: Record<string, Record<string, unknown>>;
}
