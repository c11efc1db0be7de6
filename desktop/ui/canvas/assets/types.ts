// Asset records: device files of the text, image and video kinds with their title, tags and source.

export type AssetKind = 'text' | 'image' | 'video';

export interface AssetData {
  content?: string;
  dataUrl?: string;
  url?: string;
  storageKey?: string;
  width?: number;
  height?: number;
  bytes?: number;
  mimeType?: string;
}

export interface Asset {
  id: string;
  kind: AssetKind;
  title: string;
  coverUrl: string;
  tags: string[];
  source: string;
  note?: string;
  createdAt: string;
  updatedAt: string;
  data: AssetData;
  metadata?: Record<string, unknown>;
}

/** A device file as the file list answers it. */
export interface DeviceFile {
  id: string;
  name?: string;
  mime?: string;
  size?: number;
  title?: string;
  tags?: unknown;
  source?: string;
  created_at?: string;
  updated_at?: string;
}
