import { afterEach, describe, expect, it, vi } from 'vitest';

const renderers = vi.hoisted(() => ({
  docxRender: vi.fn(),
  capture: vi.fn(),
  pdf: vi.fn(),
}));

vi.mock('docx-preview', () => ({ renderAsync: renderers.docxRender }));
vi.mock('html2canvas-pro', () => ({ default: renderers.capture }));
vi.mock('./pdf', () => ({ pdfThumbnail: renderers.pdf }));

import { createDocumentThumbnail, thumbnailKind } from './documentThumbnail';
import { TIMEOUT_TEXT, serialQueue, withTimeout } from './limits';
import { officeThumbnail } from './office';
import { columnLetters, drawSheetPreview } from './sheetDrawing';

afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

/** A 2D context that records every call and property write. */
function recordingContext() {
  const log: Array<[string, ...unknown[]]> = [];
  const ctx = new Proxy({} as Record<string, unknown>, {
    get: (_target, name) => (...args: unknown[]) => log.push([String(name), ...args]),
    set: (_target, name, value) => {
      log.push([`${String(name)}=`, value]);
      return true;
    },
  });
  return { ctx: ctx as unknown as CanvasRenderingContext2D, log };
}

describe('document kinds', () => {
  it.each([
    ['report.PDF', 'pdf'],
    ['a.b.xlsx', null],
    ['old.xls', null],
    ['deck.pptx', 'pptx'],
    ['memo.docx', 'docx'],
    ['memo.doc', null],
    ['pdf', null],
  ])('%s → %s', (name, kind) => {
    expect(thumbnailKind(name)).toBe(kind);
  });

  it('gives nothing for other kinds and for any failure', async () => {
    expect(await createDocumentThumbnail(new File(['x'], 'notes.txt'))).toBeNull();
    renderers.pdf.mockRejectedValueOnce(new Error('broken'));
    expect(await createDocumentThumbnail(new File(['x'], 'a.pdf'))).toBeNull();
    renderers.pdf.mockResolvedValueOnce('data:image/png;base64,AA');
    expect(await createDocumentThumbnail(new File(['x'], 'a.pdf'))).toBe('data:image/png;base64,AA');
  });
});

describe('spreadsheet drawing', () => {
  it.each([
    [1, 'A'],
    [26, 'Z'],
    [27, 'AA'],
    [703, 'AAA'],
  ])('column %d is %s', (index, letters) => {
    expect(columnLetters(index)).toBe(letters);
  });

  it('draws the band, the name and at most 6 × 16 cells with letters on top', () => {
    const { ctx, log } = recordingContext();
    drawSheetPreview(ctx, { name: '销售', usedColumns: 9, usedRows: 40, cell: (r, c) => (r === 1 && c === 2 ? '北京' : '') });
    expect(log.slice(0, 4)).toEqual([
      ['fillStyle=', '#ffffff'],
      ['fillRect', 0, 0, 640, 480],
      ['fillStyle=', '#e8f3ed'],
      ['fillRect', 0, 0, 640, 38],
    ]);
    expect(log).toContainEqual(['fillText', '销售', 14, 25, 608]);
    const cells = log.filter(([name]) => name === 'strokeRect');
    expect(cells).toHaveLength(6 * 17);
    expect(cells[0]).toEqual(['strokeRect', 16, 50, 608 / 6, 24]);
    expect(log).toContainEqual(['fillText', 'F', 16 + 5 * (608 / 6) + 6, 62]);
    expect(log).toContainEqual(['rect', 16 + 608 / 6 + 5, 74, 608 / 6 - 10, 24]);
    expect(log).toContainEqual(['fillText', '北京', 16 + 608 / 6 + 6, 86]);
    expect(log.filter(([name, value]) => name === 'fillStyle=' && value === '#f1f5f3')).toHaveLength(6);
  });

  it('uses A1 to F12 when the sheet names no used range', () => {
    const { ctx, log } = recordingContext();
    drawSheetPreview(ctx, { name: 's', usedColumns: 0, usedRows: 0, cell: () => '' });
    expect(log.filter(([name]) => name === 'strokeRect')).toHaveLength(6 * 13);
  });
});

describe('limits', () => {
  it('times out with the fixed text', async () => {
    vi.useFakeTimers();
    const pending = withTimeout(new Promise(() => {}), 1000).catch((e: Error) => e.message);
    await vi.advanceTimersByTimeAsync(1000);
    expect(await pending).toBe(TIMEOUT_TEXT);
  });

  it('runs queued work one at a time in order, past failures', async () => {
    const queue = serialQueue();
    const order: string[] = [];
    const job = (name: string, fail = false) => async () => {
      order.push(`start ${name}`);
      await Promise.resolve();
      order.push(`end ${name}`);
      if (fail) throw new Error(name);
      return name;
    };
    const results = await Promise.allSettled([queue(job('a', true)), queue(job('b')), queue(job('c'))]);
    expect(order).toEqual(['start a', 'end a', 'start b', 'end b', 'start c', 'end c']);
    expect(results.map((r) => r.status)).toEqual(['rejected', 'fulfilled', 'fulfilled']);
  });
});

describe('office documents', () => {
  const canvas = { toDataURL: () => 'data:image/png;base64,QQ' };

  const keepAll = async () => undefined;

  it('renders Word files detached, cleans them, then captures them off screen one at a time', async () => {
    const active: number[] = [];
    let running = 0;
    renderers.docxRender.mockImplementation(async (_blob: Blob, box: HTMLElement, _style: unknown, options: unknown) => {
      expect(options).toMatchObject({ useBase64URL: true, breakPages: true });
      // rendered where nothing loads: not in the page's document
      expect(box.ownerDocument).not.toBe(document);
      box.innerHTML = '<p>正文</p><img src="http://outside.invalid/a.png">';
      active.push(++running);
      await new Promise((resolve) => setTimeout(resolve, 1));
      running--;
    });
    const cleaned: string[] = [];
    const clean = async (root: HTMLElement) => {
      cleaned.push(root.innerHTML);
      root.querySelectorAll('img').forEach((img) => img.remove());
    };
    renderers.capture.mockImplementation(async (box: HTMLElement) => {
      expect(box.style.getPropertyValue('left')).toBe('-10000px');
      expect(box.innerHTML).toBe('<p>正文</p>');
      return canvas;
    });
    const results = await Promise.all([officeThumbnail('docx', new ArrayBuffer(1), clean), officeThumbnail('docx', new ArrayBuffer(1), clean)]);
    expect(cleaned).toHaveLength(2);
    expect(results).toEqual(['data:image/png;base64,QQ', 'data:image/png;base64,QQ']);
    expect(active).toEqual([1, 1]);
    expect(document.body.children).toHaveLength(0);
    expect(renderers.capture.mock.calls[0][1]).toMatchObject({ backgroundColor: '#ffffff' });
  });

  it('gives up rendering after 20 s', async () => {
    vi.useFakeTimers();
    renderers.docxRender.mockReturnValue(new Promise(() => {}));
    const pending = officeThumbnail('docx', new ArrayBuffer(1), keepAll).catch((e: Error) => e.message);
    await vi.advanceTimersByTimeAsync(20000);
    expect(await pending).toBe(TIMEOUT_TEXT);
    expect(renderers.capture).not.toHaveBeenCalled();
  });
});
