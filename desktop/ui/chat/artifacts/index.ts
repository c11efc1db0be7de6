export { ArtifactPanel } from './ArtifactPanel';
export { artifactPanelOpen, useClosedArtifacts } from './closedArtifacts';
export { artifactFileName, findArtifact, type Artifact } from './findArtifact';
