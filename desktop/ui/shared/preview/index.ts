export { FilePreviewDialog, previewHint, type FilePreviewDialogProps } from './FilePreviewDialog';
export { previewAddress, resolveAddress, replyErrorText, type PreviewFile } from './address';
export { extensionOf, mimeOfName, previewKind, sizeText, TEXT_EXTENSIONS, type PreviewKind } from './kinds';
export { loadPreviewBytes, PreviewError } from './loadBytes';
export { PREVIEW_TEXTS } from './texts';
