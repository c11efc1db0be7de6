import { describe, expect, it } from 'vitest';
import { strToU8, zipSync, type Zippable } from 'fflate';
import { parseFrontMatter, readmeSummary } from './frontMatter';
import { hooksWarning, keptPath, readExpertZip, readHooks, type ExpertRead } from './expertZip';

const zip = (files: Record<string, string | Uint8Array | [Uint8Array, { level: 0 | 9 }]>) =>
  zipSync(Object.fromEntries(Object.entries(files).map(([name, body]) => [name, typeof body === 'string' ? strToU8(body) : body])) as Zippable);

const AGENT = '---\nname: 分析师\ndescription: "会分析"\nemoji: 📊\n---\n\n你是分析师。';
const minimal = { 'agents/analyst.md': AGENT, 'skills/report/SKILL.md': '# 报告' };
const ok = (read: ExpertRead) => {
  if (!read.ok) throw new Error(read.message);
  return read.value;
};

describe('front matter', () => {
  it('reads fields, quotes, block values and the persona after it', () => {
    const text = [
      '---',
      'name: \'写手\'',
      'summary: |',
      '    第一行',
      '',
      '      缩进行',
      'folded: >-',
      '  a',
      '  b',
      'bad key: x',
      '---',
      '',
      '',
      '正文',
    ].join('\r\n');
    expect(parseFrontMatter(text)).toEqual({ fields: { name: '写手', summary: '第一行\n\n  缩进行', folded: 'a b' }, body: '正文' });
  });

  it('takes the whole file as the persona without front matter', () => {
    expect(parseFrontMatter('只有正文\n---')).toEqual({ fields: {}, body: '只有正文\n---' });
  });

  it('reads a README title and first plain line', () => {
    expect(readmeSummary('---\n# 数据专家\n## 简介\n\n---\n擅长分析数据\n')).toEqual({ title: '数据专家', line: '擅长分析数据' });
  });
});

describe('expert package', () => {
  it.each([
    ['agents/a.md', 'agents/a.md'],
    ['skills/x/.git/config', null],
    ['.DS_Store', null],
    ['skills/x/node_modules/p/index.js', null],
    ['logs/today.txt', null],
    ['skills/x/run.log', null],
    ['.clawhub/meta', null],
    ['/etc/passwd', null],
    ['C:/Windows/x.md', null],
    ['skills\\x\\SKILL.md', null],
    ['skills/../agents/a.md', null],
    ['skills//x.md', null],
    ['skills/a:b/SKILL.md', 'skills/a:b/SKILL.md'],
  ])('path %j is kept as %j', (path, kept) => expect(keptPath(path)).toBe(kept));

  it('reads a package inside a single top folder, with README and front matter', () => {
    const value = ok(
      readExpertZip(
        'upload.zip',
        zip({ 'analyst-pro/agents/analyst.md': AGENT, 'analyst-pro/skills/report/SKILL.md': '#', 'analyst-pro/skills/chart/SKILL.md': '#', 'analyst-pro/README.md': '# 分析专家\n擅长报表' }),
      ),
    );
    expect([value.baseName, value.name, value.description, value.systemRole, value.emoji, value.slugCount]).toEqual(['analyst-pro', '分析专家', '擅长报表', '你是分析师。', '📊', 2]);
    expect([...value.files.keys()].sort()).toEqual(['README.md', 'agents/analyst.md', 'skills/chart/SKILL.md', 'skills/report/SKILL.md']);
  });

  it('falls back to the front matter and the file name', () => {
    const value = ok(readExpertZip('My-Expert.ZIP', zip(minimal)));
    expect([value.baseName, value.name, value.description, value.hooks, value.avatar]).toEqual(['My-Expert', '分析师', '会分析', null, null]);
  });

  it.each([
    ['agents only', { 'agents/a.md': 'x' }, '专家包缺少必要内容,已取消导入(不会上传):\n· skills/<技能>/SKILL.md（至少一个内置技能）'],
    ['skills only', { 'skills/s/SKILL.md': 'x' }, '专家包缺少必要内容,已取消导入(不会上传):\n· agents/<name>.md（角色设定）'],
    ['skill file too deep', { 'agents/a.md': 'x', 'skills/s/sub/SKILL.md': 'x' }, '专家包缺少必要内容,已取消导入(不会上传):\n· skills/<技能>/SKILL.md（至少一个内置技能）'],
    ['a dangerous agent path only', { '../agents/a.md': 'x', 'skills/s/SKILL.md': 'x' }, '专家包缺少必要内容,已取消导入(不会上传):\n· agents/<name>.md（角色设定）'],
  ])('refuses %s', (_, files, message) => expect(readExpertZip('e.zip', zip(files))).toEqual({ ok: false, message }));

  it('refuses other names and broken archives', () => {
    expect(readExpertZip('e.tar.gz', zip(minimal))).toEqual({ ok: false, message: '请选择 .zip 格式的专家包文件。' });
    expect(readExpertZip('e.zip', strToU8('not a zip'))).toEqual({ ok: false, message: '解压失败:这不是有效的 zip 文件。' });
  });

  it('drops dangerous and junk entries before anything is read', () => {
    const value = ok(readExpertZip('e.zip', zip({ ...minimal, '../evil.sh': 'rm', '/abs.txt': 'x', 'skills/report/.env': 'k', 'D:/x.md': 'x', 'logs/a.txt': 'x' })));
    expect([...value.files.keys()].sort()).toEqual(['agents/analyst.md', 'skills/report/SKILL.md']);
  });

  it('refuses an entry whose inflated size differs from what it declares', () => {
    const bytes = zip({ ...minimal, 'skills/report/data.txt': [new Uint8Array(100_000), { level: 9 }] });
    const view = new DataView(bytes.buffer);
    // understate the size in the central directory entry of the last file
    for (let at = bytes.length - 22; at >= 0; at--) {
      if (view.getUint32(at, true) !== 0x02014b50) continue;
      const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + view.getUint16(at + 28, true)));
      if (name === 'skills/report/data.txt') view.setUint32(at + 24, 1000, true);
    }
    expect(readExpertZip('e.zip', bytes)).toEqual({ ok: false, message: '解压失败:这不是有效的 zip 文件。' });
  });

  const declareSize = (bytes: Uint8Array, path: string, size: number) => {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let at = bytes.length - 22; at >= 0; at--) {
      if (view.getUint32(at, true) !== 0x02014b50) continue;
      if (new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + view.getUint16(at + 28, true))) === path) view.setUint32(at + 24, size, true);
    }
    return bytes;
  };

  it('counts the caps over kept entries only', () => {
    const junk: Record<string, string> = {};
    for (let i = 0; i < 10_001; i++) junk[`node_modules/p${i}.js`] = '';
    // a dropped log that declares 300 MiB: never inflated, never counted
    const bytes = declareSize(zip({ ...junk, 'logs/x.log': 'x'.repeat(1000), ...minimal }), 'logs/x.log', 300 * 1024 * 1024);
    expect(ok(readExpertZip('e.zip', bytes)).files.size).toBe(2);
  });

  it('refuses a kept entry that declares over 50 MiB', () => {
    const bytes = declareSize(zip({ ...minimal, 'skills/report/big.bin': 'x' }), 'skills/report/big.bin', 51 * 1024 * 1024);
    expect(readExpertZip('e.zip', bytes)).toEqual({ ok: false, message: '专家包过大，已取消导入（不会上传）。' });
  });

  it('refuses kept entries that declare over 256 MiB together', () => {
    const names = Array.from({ length: 6 }, (_, i) => `skills/report/big${i}.bin`);
    let bytes = zip({ ...minimal, ...Object.fromEntries(names.map((name) => [name, 'x'])) });
    for (const name of names) bytes = declareSize(bytes, name, 45 * 1024 * 1024);
    expect(readExpertZip('e.zip', bytes)).toEqual({ ok: false, message: '专家包过大，已取消导入（不会上传）。' });
  });

  it('refuses more than 10,000 kept entries', () => {
    const many: Record<string, string> = {};
    for (let i = 0; i < 10_000; i++) many[`skills/report/f${i}.txt`] = '';
    expect(readExpertZip('e.zip', zip({ ...minimal, ...many }))).toEqual({ ok: false, message: '专家包过大，已取消导入（不会上传）。' });
  });

  it('decodes GBK names that carry no UTF-8 flag', () => {
    const bytes = zip({ 'agents/abcd.md': AGENT, 'skills/wxyz/SKILL.md': '#' });
    const gbk = [0xd0, 0xb4, 0xd7, 0xf7]; // 写作
    const ascii = new TextEncoder().encode('wxyz');
    for (let at = 0; at + 4 <= bytes.length; at++) if (ascii.every((byte, i) => bytes[at + i] === byte)) bytes.set(gbk, at);
    expect([...ok(readExpertZip('e.zip', bytes)).files.keys()]).toContain('skills/写作/SKILL.md');
  });

  it('reads hooks: two events, three commands; an unreadable file says so', () => {
    const hooks = { hooks: { SessionStart: [{ hooks: [{ command: 'a' }, { command: 'b' }] }], PreToolUse: [{ hooks: [{ command: 'c' }] }] } };
    const value = ok(readExpertZip('e.zip', zip({ ...minimal, 'hooks/hooks.json': JSON.stringify(hooks) })));
    expect(value.hooks).toEqual({ events: ['SessionStart', 'PreToolUse'], commandCount: 3 });
    expect(hooksWarning(value.hooks)).toBe(
      '\n\n⚠️ 检测到内置 hooks（SessionStart、PreToolUse;共 3 条命令）：此专家包含可执行脚本，安装方设备会在会话/工具事件时自动运行，请确认来源可信。',
    );
    expect(readHooks(strToU8('{oops'))).toEqual({ events: ['(hooks.json 解析失败)'], commandCount: 0 });
    expect(hooksWarning(null)).toBe('');
  });
});

import { unzipSync } from 'fflate';
import { rezipExpert, uploadExpert, type ExpertDeps } from './expertUpload';

describe('expert upload', () => {
  const files = new Map([
    ['agents/a.md', strToU8('x')],
    ['skills/s/SKILL.md', strToU8('y')],
  ]);

  it('zips only the kept files again', () => {
    expect(Object.keys(unzipSync(rezipExpert(files))).sort()).toEqual(['agents/a.md', 'skills/s/SKILL.md']);
  });

  it('puts the zip with its type and registers the same checksum and size', async () => {
    const calls: unknown[] = [];
    const deps: ExpertDeps = {
      hash: async (blob) => `hash-of-${blob.size}`,
      uploadUrl: async () => ({ success: true, message: '', data: { upload_url: 'https://oss.test/p', content_type: '', object_url: 'https://oss.test/o' } }),
      put: async (blob, target, type) => void calls.push(['put', blob.size, target.content_type || type]),
      register: async (record, revision) => (calls.push(['register', record, revision]), { success: true, message: '', data: { revision: 5 } }),
    };
    const result = await uploadExpert(files, 4, deps);
    const size = rezipExpert(files).length;
    expect(result).toEqual({ pack: { package_url: 'https://oss.test/o', sha256: `hash-of-${size}`, size }, project: { revision: 5 } });
    expect(calls).toEqual([
      ['put', size, 'application/zip'],
      ['register', result.pack, 4],
    ]);
  });

  it('a refused registration says so', async () => {
    const deps: ExpertDeps = {
      hash: async () => 'h',
      uploadUrl: async () => ({ success: true, message: '', data: { upload_url: 'u', object_url: 'o' } }),
      put: async () => undefined,
      register: async () => ({ success: false, message: '', data: null }),
    };
    await expect(uploadExpert(files, 1, deps)).rejects.toThrow('登记技能包失败');
  });
});
