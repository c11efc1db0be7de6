// Uploads a checked expert package whole to storage and registers it on the project.
import { api } from '../../shell/api';
import { sha256Hex } from '../../shared/sha256';
import { uploadExpert } from '../publishing/expertUpload';
import { putToStorage } from '../publishing/ossUpload';
import type { MarketAnswer } from '../publishing/packageUpload';

export const uploadExpertPackage = (projectId: string | number, files: Map<string, Uint8Array>, revision: number | string | undefined) =>
  uploadExpert(files, revision, {
    hash: sha256Hex,
    uploadUrl: () => api.market.dev.expertUploadURL(projectId) as Promise<MarketAnswer>,
    put: putToStorage,
    register: (record, fresh) => api.market.dev.setExpertSkillsPackage(projectId, record, fresh) as Promise<MarketAnswer>,
  });
