import { describe, expect, it } from 'vitest';
import { angleDescription, anglePreview, anglePrompt, defaultAngle } from './angle';
import { CropRect, DEFAULT_CROP, cropInfo, cropRegion, croppedNodeSize, moveCrop, pixelRatioFor, refitCrop, resizeCrop } from './crop';
import { altDragBrushSize, brushSize, drawStroke, hasPaintedPixel, maskEditProblem, maskEditTitle, maskPixels, type StrokeSurface } from './mask';
import { nextShotPrompt, reversePromptConfigPrompt, REVERSE_PROMPT_INSTRUCTION } from './promptNodes';
import { addSplitLine, cutPositions, defaultSplit, dragSplitLine, removeSplitLine, resetSplitLines, setSplitCount, splitInfo, splitTiles, tileNodeLayout } from './split';
import { emptyUndo, recordChange, redoChange, undoChange, UNDO_LIMIT } from './undoStack';
import { canUpscale, drawPasses, initialTarget, targetDisabled, upscaleNote, upscaleOutput, UPSCALE_TARGETS } from './upscale';
import { fittedPictureSize, initialView, zoomAt } from './viewport';

const landscape = { width: 1200, height: 800 };
const pixels = (rect: CropRect, picture = landscape) => ({ width: rect.width * picture.width, height: rect.height * picture.height });

describe('crop', () => {
  it('"1:1" on a landscape picture shrinks the width to the height in pixels, around the centre', () => {
    const square = refitCrop(DEFAULT_CROP, pixelRatioFor('1:1', DEFAULT_CROP, landscape)!, landscape);
    expect(pixels(square).width).toBeCloseTo(pixels(DEFAULT_CROP).height);
    expect(pixels(square).height).toBeCloseTo(pixels(DEFAULT_CROP).height);
    expect(square.x + square.width / 2).toBeCloseTo(0.5);
    const region = cropRegion(square, landscape);
    expect(region.width).toBe(region.height);
  });

  it.each([
    ['free', null],
    ['original', 1.5],
    ['fixed', 1.5],
    ['16:9', 16 / 9],
    ['9:16', 9 / 16],
  ] as const)('ratio of mode %s', (mode, ratio) => {
    const value = pixelRatioFor(mode, DEFAULT_CROP, landscape);
    if (ratio === null) expect(value).toBeNull();
    else expect(value).toBeCloseTo(ratio);
  });

  it('moving keeps the rectangle inside the picture', () => {
    expect(moveCrop(DEFAULT_CROP, 1, -1)).toMatchObject({ x: 1 - 0.76, y: 0 });
  });

  it.each([
    ['e', 0.5, 0, { x: 0.12, width: 0.88 }],
    ['w', 0.9, 0, { x: 0.88 - 0.06, width: 0.06 }],
    ['n', 0, -0.5, { y: 0, height: 0.88 }],
    ['s', 0, 0.05, { y: 0.12, height: 0.81 }],
  ] as const)('free resize from %s keeps sides within 0.06…1 and the picture', (handle, dx, dy, expected) => {
    const result = resizeCrop(DEFAULT_CROP, handle, dx, dy, null, landscape);
    for (const [key, value] of Object.entries(expected)) expect(result[key as keyof CropRect]).toBeCloseTo(value);
  });

  it.each([
    // Corner with more horizontal movement: height follows width; north-west keeps the bottom-right corner.
    ['nw', -0.05, -0.01],
    ['se', 0.02, 0.3],
    ['e', 0.5, 0],
    ['n', 0, -0.5],
    ['w', 0.9, 0],
  ] as const)('locked 1:1 resize from %s keeps the ratio, the picture and the smallest side', (handle, dx, dy) => {
    const result = resizeCrop(DEFAULT_CROP, handle, dx, dy, 1, landscape);
    const size = pixels(result);
    expect(size.width).toBeCloseTo(size.height);
    expect(result.x).toBeGreaterThanOrEqual(0);
    expect(result.y).toBeGreaterThanOrEqual(0);
    expect(result.x + result.width).toBeLessThanOrEqual(1 + 1e-9);
    expect(result.y + result.height).toBeLessThanOrEqual(1 + 1e-9);
    expect(Math.min(result.width, result.height)).toBeGreaterThanOrEqual(0.06 - 1e-9);
    if (handle.includes('w')) expect(result.x + result.width).toBeCloseTo(0.88);
    if (handle.includes('n')) expect(result.y + result.height).toBeCloseTo(0.88);
  });

  it('height follows width for a mostly horizontal corner drag, width follows height otherwise', () => {
    expect(pixels(resizeCrop({ x: 0, y: 0, width: 0.2, height: 0.3 }, 'se', 0.1, 0.01, 1, landscape)).width).toBeCloseTo(360);
    expect(pixels(resizeCrop({ x: 0, y: 0, width: 0.2, height: 0.3 }, 'se', 0.01, 0.1, 1, landscape)).height).toBeCloseTo(320);
  });

  it('cuts from the floor of the corner with the ceiling of the size; without a rectangle the centred square', () => {
    expect(cropRegion({ x: 0.101, y: 0.5, width: 0.333, height: 0.25 }, { width: 100, height: 10 })).toEqual({ x: 10, y: 5, width: 34, height: 3 });
    expect(cropRegion(null, landscape)).toEqual({ x: 200, y: 0, width: 800, height: 800 });
  });

  it('info line and node size', () => {
    expect(cropInfo(DEFAULT_CROP, landscape)).toEqual({ size: '裁剪尺寸 912 x 608', ratio: '比例 3:2', original: '原图 1200 x 800' });
    expect(cropInfo(DEFAULT_CROP, null).size).toBe('裁剪尺寸 未知');
    expect(croppedNodeSize(400, { width: 100, height: 50 })).toEqual({ width: 220, height: 110 });
    expect(croppedNodeSize(400, { width: 900, height: 900 })).toEqual({ width: 400, height: 400 });
  });
});

describe('split', () => {
  it('a 301 px picture in 3 even columns gives tiles 100, 101 and 100 wide', () => {
    const settings = setSplitCount(setSplitCount(defaultSplit(), 'vertical', 3), 'horizontal', 1);
    expect(settings.verticalLines).toEqual([1 / 3, 2 / 3]);
    expect(splitTiles(settings, { width: 301, height: 50 }).map((t) => t.width)).toEqual([100, 101, 100]);
  });

  it.each([
    [[0.5], 1, 100, [0, 50, 100]],
    [[], 3, 100, [0, 33, 66, 100]],
    [[0.005, 0.5, 0.999], 4, 100, [0, 1, 50, 100]],
    [[0.501, 0.504], 3, 100, [0, 50, 100]],
  ])('cut positions of lines %j (count %i) on %i px', (lines, count, size, expected) => {
    expect(cutPositions(lines, count, size)).toEqual(expected);
  });

  it('adds a line in the middle of the largest gap and selects it; counts follow the lines', () => {
    const first = addSplitLine({ ...defaultSplit(), verticalLines: [0.2, 0.4] }, 'vertical');
    expect(first.settings.verticalLines).toEqual([0.2, 0.4, 0.7]);
    expect(first.index).toBe(2);
    expect(first.settings.columns).toBe(4);
    const second = addSplitLine(first.settings, 'vertical');
    expect(second.settings.verticalLines).toEqual([0.2, 0.4, 0.7, 0.85]);
    expect(second.index).toBe(3);
  });

  it('line buttons go past 12, the count field stops at 12', () => {
    let settings = setSplitCount(defaultSplit(), 'horizontal', 40);
    expect(settings.rows).toBe(12);
    settings = addSplitLine(settings, 'horizontal').settings;
    expect(settings.rows).toBe(13);
    expect(setSplitCount(defaultSplit(), 'horizontal', 0).rows).toBe(1);
  });

  it('a dragged line stays 0.01 inside its neighbours', () => {
    const settings = { ...defaultSplit(), verticalLines: [0.3, 0.6] };
    expect(dragSplitLine(settings, 'vertical', 0, 0.9).verticalLines).toEqual([0.59, 0.6]);
    expect(dragSplitLine(settings, 'vertical', 1, 1.5).verticalLines).toEqual([0.3, 0.99]);
    expect(dragSplitLine(settings, 'vertical', 0, -1).verticalLines).toEqual([0.01, 0.6]);
  });

  it('removing the only vertical line of a 2 × 2 split leaves 2 rows × 1 column; reset spaces evenly', () => {
    const settings = removeSplitLine(defaultSplit(), 'vertical', 0);
    expect(settings).toMatchObject({ rows: 2, columns: 1, verticalLines: [] });
    expect(resetSplitLines({ ...settings, horizontalLines: [0.9] })).toMatchObject({ horizontalLines: [0.5], verticalLines: [] });
  });

  it('info and the tile nodes grid', () => {
    expect(splitInfo(defaultSplit(), { width: 301, height: 101 })).toEqual({
      count: '切片数量 4 个',
      average: '平均约 150 x 50',
      heading: '生成 4 个图片子节点，并按原图网格排列到画布右侧',
    });
    expect(splitInfo(defaultSplit(), null).average).toBe('平均约 未知');
    const source = { x: 10, y: 20, width: 300, height: 200, title: '' };
    expect(tileNodeLayout(source, { rows: 2, columns: 3 }, { row: 1, column: 2 })).toEqual({ title: '图片 2-3', x: 10 + 300 + 96 + 2 * 116, y: 20 + 116, width: 100, height: 100 });
  });

  it('undo keeps the last 50 changes and a new change clears redo', () => {
    let stack = emptyUndo<number>();
    for (let i = 0; i < 60; i++) stack = recordChange(stack, i);
    expect(stack.undo).toHaveLength(UNDO_LIMIT);
    const undone = undoChange(stack, 60)!;
    expect(undone.value).toBe(59);
    expect(redoChange(undone.stack, 59)!.value).toBe(60);
    expect(recordChange(undone.stack, 59).redo).toEqual([]);
    expect(undoChange(emptyUndo<number>(), 0)).toBeNull();
  });
});

describe('upscale', () => {
  it.each([
    [{ width: 1200, height: 800 }, 2048, { width: 2048, height: 1365 }, [false, true, true], null],
    [{ width: 500, height: 900 }, 1024, { width: 569, height: 1024 }, [true, true, true], null],
    [{ width: 5000, height: 3000 }, 4096, { width: 4096, height: 2458 }, [false, false, false], '图片已达到 4K，无需放大'],
    [{ width: 4096, height: 10 }, 4096, { width: 4096, height: 10 }, [false, false, false], '图片已达到 4K，无需放大'],
  ])('%j starts at %i', (size, target, output, enabled, note) => {
    const edge = Math.max(size.width, size.height);
    expect(initialTarget(edge)).toBe(target);
    expect(upscaleOutput(size, target)).toEqual(output);
    expect(UPSCALE_TARGETS.map((t) => !targetDisabled(t.value, edge))).toEqual(enabled);
    expect(upscaleNote(edge)).toBe(note);
    expect(canUpscale(edge, target)).toBe(enabled.some(Boolean));
  });

  it('keeps every side at least 1 px', () => {
    expect(upscaleOutput({ width: 3000, height: 1 }, 4096).height).toBe(1);
  });

  it.each([
    ['high', [{ width: 200, height: 100, smoothing: 'high' }, { width: 400, height: 200, smoothing: 'high' }, { width: 800, height: 400, smoothing: 'high' }, { width: 1024, height: 512, smoothing: 'high' }]],
    ['bilinear', [{ width: 1024, height: 512, smoothing: 'medium' }]],
    ['nearest', [{ width: 1024, height: 512, smoothing: 'off' }]],
  ] as const)('%s draws in passes', (algorithm, passes) => {
    expect(drawPasses(algorithm, { width: 100, height: 50 }, { width: 1024, height: 512 })).toEqual(passes);
  });
});

describe('mask', () => {
  it.each([
    [100, 0, 40, 140],
    [100, 0, 39, 140],
    [100, 50, 0, 50],
    [10, 0, -100, 8],
    [150, 0, 100, 160],
  ])('Alt-drag from size %i by %i → %i gives %i', (start, from, to, expected) => {
    expect(altDragBrushSize(start, from, to)).toBe(expected);
  });

  it('brush sizes are even within 8…160', () => {
    expect([3, 9, 101, 999].map(brushSize)).toEqual([8, 10, 102, 160]);
  });

  it('the mask is opaque white with painted pixels fully transparent', () => {
    const layer = new Uint8ClampedArray([0, 0, 0, 0, 37, 99, 235, 255, 0, 0, 0, 1]);
    expect(hasPaintedPixel(layer)).toBe(true);
    expect(Array.from(maskPixels(layer))).toEqual([255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0]);
    expect(hasPaintedPixel(new Uint8ClampedArray(8))).toBe(false);
  });

  it('paint adds with round segments, erase removes, a single point is a dot', () => {
    const calls: string[] = [];
    const surface = new Proxy({} as StrokeSurface, {
      get: (_, name: string) => (...args: number[]) => calls.push(`${name}(${args.join(',')})`),
      set: (_, name: string, value) => (calls.push(`${name}=${value}`), true),
    });
    drawStroke(surface, { mode: 'paint', size: 20, points: [{ x: 1, y: 2 }, { x: 3, y: 4 }] }, 'white');
    expect(calls).toEqual(expect.arrayContaining(['globalCompositeOperation=source-over', 'lineCap=round', 'lineJoin=round', 'moveTo(1,2)', 'lineTo(3,4)', 'stroke()']));
    calls.length = 0;
    drawStroke(surface, { mode: 'erase', size: 20, points: [{ x: 5, y: 6 }] }, 'white');
    expect(calls).toEqual(expect.arrayContaining(['globalCompositeOperation=destination-out', `arc(5,6,10,0,${Math.PI * 2})`, 'fill()']));
  });

  it.each([
    ['', true, '请输入修改要求'],
    ['  ', false, '请输入修改要求'],
    ['改成金属', false, '请先涂抹局部区域'],
    ['改成金属', true, null],
  ])('request %j painted %s → %s', (request, painted, problem) => {
    expect(maskEditProblem(request, painted)).toBe(problem);
  });

  it('titles the result with the first 32 characters of the request', () => {
    expect(maskEditTitle('字'.repeat(40))).toBe('字'.repeat(32));
    expect(maskEditTitle('')).toBe('局部编辑结果');
  });
});

describe('angle', () => {
  it.each([
    [{ horizontalAngle: 0, pitchAngle: 0, cameraDistance: 4.8, wideAngle: false }, 'AI 多角度：正面视角，水平视角，镜头距离 4.8，标准镜头'],
    [{ horizontalAngle: 30, pitchAngle: 9, cameraDistance: 5, wideAngle: true }, 'AI 多角度：向右旋转 30 度，俯视 9 度，镜头距离 5.0，广角镜头'],
    [{ horizontalAngle: -15, pitchAngle: -20, cameraDistance: 1, wideAngle: false }, 'AI 多角度：向左旋转 15 度，仰视 20 度，镜头距离 1.0，标准镜头'],
  ])('%j', (settings, description) => {
    expect(angleDescription(settings)).toBe(description);
    expect(anglePrompt(settings)).toBe(`基于参考图重新生成同一主体的新视角，保持主体、颜色、材质和画面风格一致，不要只做透视变形。${description}。`);
  });

  it.each([
    [defaultAngle(), { rotateY: -0, rotateX: 3.15, scale: 1.08 - 0.035 * 4.8 }],
    [{ horizontalAngle: 60, pitchAngle: -45, cameraDistance: 10, wideAngle: true }, { rotateY: -27, rotateX: -15.75, scale: 0.72 }],
    [{ horizontalAngle: 0, pitchAngle: 0, cameraDistance: 0, wideAngle: false }, { rotateY: -0, rotateX: 0, scale: 1.08 }],
  ])('preview tilt of %j', (settings, expected) => {
    const preview = anglePreview(settings);
    expect(preview.perspective).toBe(520);
    expect(preview.rotateY).toBeCloseTo(expected.rotateY);
    expect(preview.rotateX).toBeCloseTo(expected.rotateX);
    expect(preview.scale).toBeCloseTo(expected.scale);
  });
});

describe('prompt nodes', () => {
  it('reverse prompt and next shot texts carry mention tokens', () => {
    expect(REVERSE_PROMPT_INSTRUCTION.split('\n')).toHaveLength(6);
    expect(reversePromptConfigPrompt('img', 'txt')).toBe('参考图片：@[node:img]\n任务说明：@[node:txt]');
    expect(nextShotPrompt('f1')).toBe('@[node:f1] 是上一镜的结尾画面,本镜从此帧继续。\n本镜内容:');
  });
});

describe('viewport', () => {
  it('fits inside the area less 16 px per side, never enlarged', () => {
    expect(fittedPictureSize({ width: 532, height: 332 }, { width: 1000, height: 500 })).toEqual({ width: 500, height: 250 });
    expect(fittedPictureSize({ width: 2000, height: 2000 }, { width: 100, height: 50 })).toEqual({ width: 100, height: 50 });
  });

  it('zooms by 1.2 within 100…400 % keeping the point under the pointer', () => {
    const view = zoomAt(initialView(), 1, { x: 100, y: 0 });
    expect(view.zoom).toBeCloseTo(1.2);
    expect((100 - view.panX) / view.zoom).toBeCloseTo(100);
    expect(zoomAt(initialView(), -1).zoom).toBe(1);
    let zoomed = initialView();
    for (let i = 0; i < 20; i++) zoomed = zoomAt(zoomed, 1);
    expect(zoomed.zoom).toBe(4);
  });
});
