// The full-page viewer's kinds, which differ a little from the dialog's.
import { extensionOf, previewKind, TEXT_EXTENSIONS } from '../preview/kinds';

export type ViewerKind = 'word' | 'slides' | 'excel' | 'spreadsheet' | 'image' | 'pdf' | 'video' | 'audio' | 'text' | 'other';

const IMAGE = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'avif'];
const VIDEO = ['mp4', 'mov', 'webm', 'mkv', 'avi', 'm4v', 'flv', 'wmv'];
const AUDIO = ['mp3', 'wav', 'ogg', 'flac', 'm4a', 'aac', 'opus'];

export function viewerKind(name: string, mime = ''): ViewerKind {
  const extension = extensionOf(name);
  const type = mime.toLowerCase().split(';')[0]!.trim();
  if (extension === 'docx' || extension === 'doc') return 'word';
  if (extension === 'pptx' || extension === 'ppt') return 'slides';
  if (extension === 'xlsx' || extension === 'xls') return 'excel';
  if (previewKind(name, mime) === 'spreadsheet' && (extension || !type.startsWith('text/'))) return 'spreadsheet';
  if (type.startsWith('image/') || IMAGE.includes(extension)) return 'image';
  if (type.includes('pdf') || extension === 'pdf') return 'pdf';
  if (type.startsWith('video/') || VIDEO.includes(extension)) return 'video';
  if (type.startsWith('audio/') || AUDIO.includes(extension)) return 'audio';
  if (!extension || type.startsWith('text/') || /json|csv|yaml|markdown|javascript|typescript|x-sh|x-python/.test(type) || TEXT_EXTENSIONS.includes(extension)) return 'text';
  return 'other';
}
