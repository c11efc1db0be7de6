// Documents picked from this computer keep their own bytes on the page, for their thumbnails: the
// draft holds only the text read from them, and a picked file does not outlive the page anyway.
import type { AttachmentRef } from '../engine';

const held = new WeakMap<AttachmentRef, File>();

/** Remembers the picked file for as long as the attachment itself is kept. */
export function holdLocalDocument(attachment: AttachmentRef, file: File): AttachmentRef {
  held.set(attachment, file);
  return attachment;
}

export const localDocument = (attachment: AttachmentRef): File | undefined => held.get(attachment);
