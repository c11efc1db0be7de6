export { CARD, galleryLayout, type GalleryLayout, type Placed } from './geometry';
