// A file picked from the resource library as an attachment of the turn. Its address carries no
// hub token: only the page's own fetches add one, so it never reaches a stored message.
import { fileRawAddress } from '../../shell/api';
import type { ResourceFile } from '../../shared/resourcePicker/pickerRules';
import type { AttachmentRef } from '../engine';
import { fileKind } from './rules/limits';

export const resourceAttachment = (file: ResourceFile, rawAddress: (id: string) => string = fileRawAddress): AttachmentRef => ({
  id: file.id,
  source: 'resource',
  kind: fileKind({ name: file.name, mime: file.mime }) === 'image' ? 'image' : 'file',
  name: file.name,
  mime: file.mime,
  ...(file.size === undefined ? {} : { size: file.size }),
  file_id: file.id,
  request_url: rawAddress(file.id),
});
