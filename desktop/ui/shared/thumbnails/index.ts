export { AttachmentThumbnail, type ThumbnailFile } from './AttachmentThumbnail';
export { documentThumbnail } from './documentThumbnail';
