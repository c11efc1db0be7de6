export { Lightbox } from './Lightbox';
export { lightboxList, openLightbox, useLightbox } from './store';
