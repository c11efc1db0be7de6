export { Gallery, type GalleryItem, type GalleryProps } from './Gallery';
export { galleryLayout, type GalleryLayout } from './geometry';
