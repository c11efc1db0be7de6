export { ResourceViewer, type ResourceViewerProps, type ViewerFile } from './ResourceViewer';
export { viewerKind, type ViewerKind } from './viewerKind';
