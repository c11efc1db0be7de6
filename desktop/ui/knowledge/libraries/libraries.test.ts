import { describe, expect, it } from 'vitest';
import { childrenOf, depthOf, rootFolder } from './folders';
import { parseStateOf, searchSwitchOf } from './parseState';
import { runKnowledgeUpload } from './uploadRun';
import { addPicked, folderPrefixes, formatUploadSize, isAcceptedName, type PickedFile } from './uploadSelection';

const file = (name: string, size = 3) => new File(['x'.repeat(size)], name);
const picked = (relativePath: string, size = 3): PickedFile => ({ file: file(relativePath.split('/').pop()!, size), relativePath });

describe('parse state', () => {
  it.each([
    [{ chunk_status: 'unsupported', vector_status: 'success' }, false, '格式不支持', false],
    [{ vector_status: 'success' }, false, '已解析，可问答', false],
    [{ vector_status: 'disabled' }, false, '已解析，已停用检索', false],
    [{ vector_status: 'processing' }, false, '解析中', false],
    [{ vector_status: 'failed' }, false, '开始解析', true],
    [{ vector_status: '' }, false, '开始解析', true],
    [{ vector_status: 'failed' }, true, '解析中', false],
  ])('%j (started here: %s) → %s', (record, started, label, canStart) => {
    const state = parseStateOf({ id: 'f', ...record }, started);
    expect([state.label, state.canStart]).toEqual([label, canStart]);
  });

  it.each([
    [{ chunks: 0, vector_status: 'success' }, true, false, 'a停用检索', '解析完成后才能启用检索'],
    [{ chunks: 4, vector_status: 'success' }, true, true, 'a停用检索', '关闭后不参与检索，向量与切片会保留'],
    [{ chunks: 4, vector_status: 'disabled' }, false, true, 'a启用检索', '开启后恢复参与检索'],
    [{ vector_status: 'disabled' }, false, false, 'a启用检索', '解析完成后才能启用检索'],
  ])('search switch of %j', (record, on, usable, label, tooltip) => {
    expect(searchSwitchOf({ id: 'f', name: 'a', ...record })).toEqual({ on, usable, label, tooltip });
  });
});

describe('folders', () => {
  const folders = [
    { id: 'x', name: 'x', parent_id: 'r' },
    { id: 'r', name: 'FAQ', parent_id: '' },
    { id: 'y', name: 'y', parent_id: 'x' },
  ];
  it('the root is the first marked root or without a parent', () => {
    expect(rootFolder(folders)?.id).toBe('r');
    expect(rootFolder([{ id: 'a', parent_id: 'z' }, { id: 'b', parent_id: 'z', is_root: true }])?.id).toBe('b');
    expect(rootFolder([])).toBeUndefined();
  });
  it('children and depth', () => {
    expect(childrenOf(folders, 'r').map((f) => f.id)).toEqual(['x']);
    expect(depthOf(folders, folders[2])).toBe(2);
    expect(depthOf(folders, { id: 'q', parent_id: 'r', depth: 7 })).toBe(7);
  });
});

describe('upload selection', () => {
  it.each([
    ['a.txt', true], ['A.TXT', true], ['b.tar.docx', true], ['c.xlsx', true],
    ['b.pdf', false], ['txt', false], ['x.docx.pdf', false], ['noext.', false],
  ])('%s accepted: %s', (name, accepted) => expect(isAcceptedName(name)).toBe(accepted));

  it('skips unsupported files, counts them and lists each file once', () => {
    const first = addPicked([], [picked('a.txt'), picked('b.pdf'), picked('c.docx')]);
    expect(first.list.map((p) => p.file.name)).toEqual(['a.txt', 'c.docx']);
    expect(first.message).toBe('已跳过 1 个不支持的文件；知识库当前仅支持 .txt、.docx、.xlsx');
    const again = addPicked(first.list, [picked('a.txt'), picked('a.txt', 9), picked('docs/a.txt')]);
    expect(again.list.map((p) => `${p.relativePath || p.file.name}:${p.file.size}`)).toEqual([
      'a.txt:3', 'c.docx:3', 'a.txt:9', 'docs/a.txt:3',
    ]);
    expect(again.message).toBe('');
  });

  it.each([
    [0, '0 B'], [1023, '1023 B'], [1024, '1 KB'], [1025, '2 KB'], [1024 * 1024 - 1, '1024 KB'],
    [1024 * 1024, '1.0 MB'], [1.25 * 1024 * 1024, '1.3 MB'], [50 * 1024 * 1024, '50.0 MB'],
  ])('%d bytes → %s', (bytes, text) => expect(formatUploadSize(bytes)).toBe(text));

  it('folder prefixes by depth, then Chinese collation, each once, file names excluded', () => {
    expect(
      folderPrefixes(['资料/乙/x.txt', 'docs/sub/b.txt', 'docs/a.txt', '资料/甲/y.txt', '阿/z.txt', 'top.txt']),
    ).toEqual(['阿', '资料', 'docs', '资料/甲', '资料/乙', 'docs/sub']);
  });
});

describe('upload run', () => {
  function recorder(failAt?: string) {
    const calls: string[] = [];
    let n = 0;
    const steps = {
      createFolder: async (parent: string, name: string) => {
        calls.push(`folder ${parent}/${name}`);
        return { id: `F${++n}` };
      },
      upload: async (f: File, folder: string) => {
        calls.push(`upload ${f.name}→${folder}`);
        if (f.name === failAt) throw new Error('磁盘已满');
        return { id: `file-${f.name}` };
      },
      parse: async (id: string) => calls.push(`parse ${id}`),
    };
    return { calls, steps };
  }

  it('folder mode creates docs, then sub, then uploads and parses each file in its folder', async () => {
    const { calls, steps } = recorder();
    await runKnowledgeUpload('folder', [picked('docs/a.txt'), picked('docs/sub/b.txt')], 'root', steps);
    expect(calls).toEqual([
      'folder root/docs', 'folder F1/sub',
      'upload a.txt→F1', 'parse file-a.txt', 'upload b.txt→F2', 'parse file-b.txt',
    ]);
  });

  it('file mode uploads into the root; the first failure stops the run and earlier files stay', async () => {
    const { calls, steps } = recorder('b.txt');
    await expect(runKnowledgeUpload('files', [picked('a.txt'), picked('b.txt'), picked('c.txt')], 'root', steps)).rejects.toThrow('磁盘已满');
    expect(calls).toEqual(['upload a.txt→root', 'parse file-a.txt', 'upload b.txt→root']);
  });

  it('a folder reply without an id stops before any child', async () => {
    const steps = { createFolder: async () => ({}), upload: async () => ({ id: '1' }), parse: async () => 0 };
    await expect(runKnowledgeUpload('folder', [picked('docs/sub/b.txt')], 'root', steps)).rejects.toThrow('无法创建文件夹层级');
  });
});
