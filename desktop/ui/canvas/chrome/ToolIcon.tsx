// One icon per bar item, so the bar reads without its labels.
import {
  ArrowDownToLine, BookmarkPlus, Brush, Copy, Crop, Eye, FileSearch, Film, Grid2x2, Info, Lock, Maximize2, Minus, Pencil, Play, Plus, RefreshCw, Scan, Settings2, Sparkles, Trash2, Type, Upload, Wand2, FolderOpen,
} from 'lucide-react';

const ICONS: Record<string, typeof Info> = {
  info: Info,
  delete: Trash2,
  retry: RefreshCw,
  saveAsset: BookmarkPlus,
  download: ArrowDownToLine,
  edit: Pencil,
  editText: Type,
  generate: Play,
  config: Settings2,
  decreaseFont: Minus,
  increaseFont: Plus,
  uploadImage: Upload,
  uploadVideo: Upload,
  uploadAudio: Upload,
  tailFrameNextShot: Film,
  importResource: FolderOpen,
  copyPrompt: Copy,
  reversePrompt: FileSearch,
  replace: Upload,
  resize: Lock,
  maskEdit: Brush,
  crop: Crop,
  split: Grid2x2,
  upscale: Maximize2,
  superResolve: Sparkles,
  angle: Scan,
  view: Eye,
};

export function ToolIcon({ id }: { id: string }) {
  const Icon = ICONS[id] ?? Wand2;
  return <Icon size={14} aria-hidden />;
}
