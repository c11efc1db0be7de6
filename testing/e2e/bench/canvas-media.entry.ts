// The canvas media paths the memory benchmark drives in Chromium, bundled for a bench page.
import { toDeviceFileRef } from '../../../desktop/ui/canvas/generation/deviceRefs';
import { seedanceTaskRequest } from '../../../desktop/ui/canvas/generation/video/seedanceRequest';
import { dedupUpload } from '../../../desktop/ui/canvas/storage/dedupUpload';

Object.assign(window, { canvasBench: { dedupUpload, toDeviceFileRef, seedanceTaskRequest } });
