import { describe, expect, it } from 'vitest';
import { resourceAttachment } from './resourceAttachment';

const address = (id: string) => `http://device/api/files/${id}/raw`;

describe('resource attachments', () => {
  it.each([
    [{ id: 'f1', name: 'a.png', mime: 'image/png', size: 3 }, { kind: 'image', size: 3 }],
    [{ id: 'f2', name: 'b.pdf', mime: 'application/pdf' }, { kind: 'file' }],
  ])('%j', (file, fields) => {
    const attachment = resourceAttachment(file, address);
    expect(attachment).toEqual({ id: file.id, source: 'resource', name: file.name, mime: file.mime, file_id: file.id, request_url: address(file.id), ...fields });
  });
});
