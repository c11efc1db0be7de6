import { describe, expect, it } from 'vitest';
import { admit, applyRoom, countKinds, fileKind, type Candidate, type FileKind } from './limits';

const MB = 1024 * 1024;
const png = (n = 1, size = MB): Candidate[] => Array.from({ length: n }, (_, i) => ({ name: `p${i}.png`, mime: 'image/png', size }));
const pdf = (size = MB): Candidate => ({ name: 'a.pdf', mime: 'application/pdf', size });
const mp4 = (duration?: number): Candidate => ({ name: 'v.mp4', mime: 'video/mp4', size: MB, duration });
const held = (...kinds: FileKind[]) => countKinds(kinds);

describe('attachment limits', () => {
  it.each([
    [{ name: 'x.HEIC', mime: '' }, 'image'],
    [{ name: 'x', mime: 'image/webp' }, 'image'],
    [{ name: 'clip.MOV', mime: '' }, 'video'],
    [{ name: 'a.docx', mime: 'application/octet-stream' }, 'document'],
    [{ name: 'noext', mime: '' }, 'document'],
  ])('%j is %s', (file, kind) => expect(fileKind(file)).toBe(kind));

  it.each([
    ['10 images keep 9', png(10), held(), 9, ['附件数量已达上限：图片最多可添加 9 张，超出的未添加。']],
    ['a draft with 7 images takes 2 more', png(3), held('image', 'image', 'image', 'image', 'image', 'image', 'image'), 2, ['附件数量已达上限：图片最多可添加 9 张，超出的未添加。']],
    ['a 21 MB PNG is refused', png(1, 21 * MB), held(), 0, ['文件大小超过限制：图片单个不能超过 20MB，其他文件单个不能超过 50MB，超出的文件未添加。']],
    ['a 21 MB PDF is accepted', [pdf(21 * MB)], held(), 1, []],
    ['a 51 MB PDF is refused', [pdf(51 * MB)], held(), 0, ['文件大小超过限制：图片单个不能超过 20MB，其他文件单个不能超过 50MB，超出的文件未添加。']],
    ['a PDF beside an image in one add', [pdf(), ...png(1)], held(), 0, ['文档需单独发送：文档不能和图片、视频一起添加，请先移除图片和视频，或单独发送文档。']],
    ['a PDF to a draft with an image', [pdf()], held('image'), 0, ['文档需单独发送：文档不能和图片、视频一起添加，请先移除图片和视频，或单独发送文档。']],
    ['an image to a draft with a PDF', png(1), held('document'), 0, ['文档需单独发送：当前已有文档，图片和视频不能和文档一起添加，请先移除文档。']],
    ['a 61 s video is refused', [mp4(61)], held(), 0, ['视频时长超限：视频最长 60 秒，超出的视频未添加。']],
    ['a 60 s video is accepted', [mp4(60)], held(), 1, []],
    ['a video of unknown length is accepted', [mp4()], held(), 1, []],
    ['a second video overflows', [mp4(10), mp4(10)], held(), 1, ['附件数量已达上限：视频最多可添加 1 个，超出的未添加。']],
    [
      'images and a video overflowing together',
      [...png(10), mp4(1), mp4(1)],
      held(),
      10,
      ['附件数量已达上限：图片最多可添加 9 张，视频最多可添加 1 个，超出的未添加。'],
    ],
    ['a file without a size passes', [{ name: 'r.pdf', mime: 'application/pdf' }], held(), 1, []],
  ])('%s', (_, files, draft, accepted, notices) => {
    const result = admit(files, draft);
    expect(result.accepted.length).toBe(accepted);
    expect(result.notices.map((n) => `${n.title}：${n.text}`)).toEqual(notices);
  });

  it('overlapping adds: the room is applied again against the draft of the moment', () => {
    const first = admit(png(5), held());
    const second = admit(png(5), held());
    expect(first.accepted.length + second.accepted.length).toBe(10);
    const merged = applyRoom(second.accepted, countKinds(first.accepted.map(fileKind)));
    expect(merged.kept.length).toBe(4);
    expect(merged.notice?.title).toBe('附件数量已达上限');
  });
});
