import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const page = vi.hoisted(() => ({ desktop: false, invoke: vi.fn(), save: vi.fn(), writeFile: vi.fn() }));

vi.mock('@pollux/page', () => ({ isDesktopHost: () => page.desktop, invoke: page.invoke }));
vi.mock('@pollux/page/dialog', () => ({ save: page.save }));
vi.mock('@pollux/page/fs', () => ({ writeFile: page.writeFile }));

import { downloadGenerated, saveOrDownload } from './saveFile';
import { captureDownloads, type CapturedDownload } from './testing/captureDownloads';

let clicked: CapturedDownload[];
const downloads = () => clicked.map(({ name, blob }) => ({ name, type: blob!.type }));

beforeEach(() => {
  page.desktop = false;
  page.invoke.mockReset();
  page.save.mockReset();
  page.writeFile.mockReset();
  clicked = captureDownloads();
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const bytes = new TextEncoder().encode('x');

describe('in a browser every route downloads', () => {
  it.each([
    ['a save with a type', () => saveOrDownload({ filename: 'a.json', bytes, mime: 'application/json' }), 'a.json', 'application/json'],
    ['a save without a type', () => saveOrDownload({ filename: 'b.bin', bytes }), 'b.bin', 'application/octet-stream'],
    ['a generated export', () => downloadGenerated('c.csv', 'x', 'text/csv'), 'c.csv', 'text/csv'],
  ])('%s', async (_name, run, name, type) => {
    await run();
    expect(downloads()).toEqual([{ name, type }]);
  });
});

describe('inside the desktop host', () => {
  beforeEach(() => {
    page.desktop = true;
  });

  it('a save asks where, and a cancel writes nothing', async () => {
    page.save.mockResolvedValueOnce('/home/u/a.json').mockResolvedValueOnce(null);
    expect(await saveOrDownload({ filename: 'a.json', bytes })).toBe(true);
    expect(await saveOrDownload({ filename: 'a.json', bytes })).toBe(false);
    expect(page.writeFile.mock.calls.map(([path]) => path)).toEqual(['/home/u/a.json']);
    expect(page.writeFile.mock.calls[0][1]).toBe(bytes); // the bytes themselves, not a copy as numbers
    expect(downloads()).toEqual([]);
  });

  it('a generated export goes to Downloads without a dialog', async () => {
    page.invoke.mockResolvedValue('/home/u/Downloads/c.csv');
    await downloadGenerated('c.csv', 'x', 'text/csv');
    expect(page.invoke.mock.calls.map(([command, args]) => [command, args.name])).toEqual([['save_download', 'c.csv']]);
    expect([page.save.mock.calls.length, downloads().length]).toEqual([0, 0]);
  });
});
