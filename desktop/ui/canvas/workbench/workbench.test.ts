import { describe, expect, it } from 'vitest';
import { buildImageRecord, imageConfigWrites, readImageRecord, storedImageRecord, type ImageRun } from './imageRecords';
import { newestFirst } from './recordList';
import { durationText, recordTime, recordTitle } from './recordText';
import { AUDIO_LENGTH_TEXT, filterAudioByLength, moveById, referenceKind, sortReferences, UNSUPPORTED_TEXT, withinRoom } from './references';

const MB = 1024 * 1024;

describe('record texts', () => {
  it.each([
    [0, '0秒'],
    [5_400, '5秒'],
    [59_400, '59秒'],
    [60_000, '1分00秒'],
    [125_000, '2分05秒'],
    [Number.NaN, '0秒'],
  ])('duration %d ms reads %s', (ms, text) => expect(durationText(ms)).toBe(text));

  it('titles by the first 12 characters, else the fallback, else 未命名', () => {
    expect(recordTitle('  一只在雨夜霓虹街道上奔跑的橘色猫咪  ')).toBe('一只在雨夜霓虹街道上奔跑');
    expect(recordTitle('', 'wanx')).toBe('wanx');
    expect(recordTitle(' ')).toBe('未命名');
  });

  it('writes the time in Beijing time', () => expect(recordTime(Date.parse('2026-05-01T16:05:09Z'))).toBe('2026/5/2 00:05:09'));
});

const run = (over: Partial<ImageRun> = {}): ImageRun => ({
  id: 'r1',
  createdAt: 1000,
  prompt: '城市夜景',
  config: { model: 'm', imageModel: 'img', quality: 'high', size: '1024x1024', count: '4' },
  references: [{ id: 'ref', name: 'a.png', type: 'image/png', dataUrl: 'data:ref', storageKey: 'image:ref' }],
  durationMs: 3000,
  images: [1, 2, 3].map((i) => ({ id: `p${i}`, dataUrl: `data:${i}`, storageKey: i === 3 ? undefined : `image:p${i}` })),
  failCount: 1,
  ...over,
});

describe('image records', () => {
  it('counts four pictures with one failure as one record of 3 and 1', () => {
    const record = buildImageRecord(run());
    expect(record).toMatchObject({ title: '城市夜景', model: 'img', successCount: 3, failCount: 1, imageCount: 4, status: '成功' });
    expect(buildImageRecord(run({ images: [], failCount: 4 })).status).toBe('失败');
  });

  it('stores no bytes the device already keeps, and reads them back as display URLs', () => {
    const stored = storedImageRecord(buildImageRecord(run()));
    expect(stored.images.map((image) => image.dataUrl)).toEqual(['', '', 'data:3']);
    expect(stored.references[0].dataUrl).toBe('');
    expect(stored.thumbnails).toEqual([]);
    const read = readImageRecord(JSON.parse(JSON.stringify(stored)), (key) => `shown:${key}`, 5)!;
    expect(read.images.map((image) => image.dataUrl)).toEqual(['shown:image:p1', 'shown:image:p2', 'data:3']);
    expect(read.thumbnails).toHaveLength(3);
    expect(read.references[0].dataUrl).toBe('shown:image:ref');
  });

  it('keeps the picked file for the page only, never in the record', () => {
    const picked = { id: 'ref', name: 'a.png', type: 'image/png', dataUrl: 'data:ref', blob: new Blob(['x'], { type: 'image/png' }) };
    expect(buildImageRecord(run({ references: [picked] })).references).toEqual([{ id: 'ref', name: 'a.png', type: 'image/png', dataUrl: 'data:ref' }]);
  });

  it('fills older flat records and refuses what is no record', () => {
    const read = readImageRecord({ id: 'old', imageModel: 'wanx', size: '512x512', images: [{ id: 'x', dataUrl: 'data:x' }] }, (key) => key, 42)!;
    expect(read).toMatchObject({ title: 'wanx', createdAt: 42, successCount: 1, imageCount: 1, status: '成功', config: { imageModel: 'wanx', size: '512x512' } });
    expect(read.time).not.toBe('');
    expect(readImageRecord({ prompt: 'no id' }, (key) => key, 0)).toBeNull();
    expect(readImageRecord('text', (key) => key, 0)).toBeNull();
  });

  it('lists newest first and writes the settings back on reopening', () => {
    expect(newestFirst([{ createdAt: 1 }, { createdAt: 3 }, { createdAt: 2 }]).map((r) => r.createdAt)).toEqual([3, 2, 1]);
    expect(imageConfigWrites(buildImageRecord(run()))).toEqual({ imageModel: 'img', quality: 'high', size: '1024x1024', count: '4' });
  });
});

const file = (name: string, type: string, size = 1) => ({ name, type, size });

describe('reference intake', () => {
  it.each([
    [file('a.png', 'image/png'), 'image'],
    [file('a.mov', 'video/quicktime'), 'video'],
    [file('a.mov', ''), 'video'],
    [file('a.webm', 'video/webm'), null],
    [file('a.mp3', 'audio/mpeg'), 'audio'],
    [file('a.wav', 'audio/x-wav'), 'audio'],
    [file('a.ogg', 'audio/ogg'), null],
    [file('a.txt', 'text/plain'), null],
  ])('%j is %s', (facts, kind) => expect(referenceKind(facts)).toBe(kind));

  it('drops oversized and unsupported files and keeps only the room left per group', () => {
    const files = [file('big.mp4', 'video/mp4', 201 * MB), file('a.mp4', 'video/mp4'), file('b.mp4', 'video/mp4'), file('x.txt', 'text/plain'), file('p.png', 'image/png', 31 * MB), file('s.wav', 'audio/wav', 16 * MB)];
    const intake = sortReferences(files);
    expect(intake.accepted.video.map((f) => f.name)).toEqual(['a.mp4', 'b.mp4']);
    expect(intake.accepted.image).toEqual([]);
    expect(intake.messages).toEqual(['已忽略超过 200MB 的参考视频', UNSUPPORTED_TEXT, '已忽略超过 30MB 的参考图', '已忽略超过 15MB 的参考音频']);
    expect(withinRoom('video', 2, intake.accepted.video).map((f) => f.name)).toEqual(['a.mp4']);
    expect(withinRoom('image', 9, ['x'])).toEqual([]);
    expect(withinRoom('audio', 0, [1, 2, 3, 4])).toEqual([1, 2, 3]);
  });

  it('keeps three of four 5 s clips and always drops a 1.5 s one', () => {
    const clips = [1, 2, 3, 4].map((i) => ({ id: i, durationMs: 5000 }));
    expect(filterAudioByLength([], clips)).toEqual({ kept: clips.slice(0, 3), dropped: true });
    expect(filterAudioByLength([], [{ durationMs: 1500 }])).toEqual({ kept: [], dropped: true });
    expect(filterAudioByLength([{ durationMs: 12000 }], [{ durationMs: 3000 }, { durationMs: 2000 }]).kept).toEqual([{ durationMs: 3000 }]);
    expect(AUDIO_LENGTH_TEXT).toContain('单个 2-15 秒');
  });
});

describe('image slots', () => {
  it('runs every slot, keeps the pictures of the others when one fails, and reports each as it ends', async () => {
    const { runSlots, runEndText, slotCount } = await import('./slots');
    const seen: number[] = [];
    const slots = await runSlots(4, async (i) => {
      if (i === 2) throw new Error('500 上游繁忙');
      return `p${i}`;
    }, (i) => seen.push(i));
    expect(slots).toEqual([{ state: 'done', value: 'p0' }, { state: 'done', value: 'p1' }, { state: 'failed', error: '上游繁忙' }, { state: 'done', value: 'p3' }]);
    expect(seen.sort()).toEqual([0, 1, 2, 3]);
    expect(runEndText(slots)).toEqual({ ok: true, text: '图片已生成' });
    expect(runEndText([{ state: 'failed', error: '' }])).toEqual({ ok: false, text: '生成失败' });
    expect([slotCount('0'), slotCount('4'), slotCount('15'), slotCount('')]).toEqual([1, 4, 10, 1]);
  });
});

describe('agent commands on a workbench', () => {
  it('fills the prompt, runs and reports the counts; a refusal fails the task with its text', async () => {
    const { carryOutCommand } = await import('./studioCommand');
    const updates: unknown[] = [];
    const prompts: string[] = [];
    const deps = (outcome: unknown) => ({
      setPrompt: (p: string) => prompts.push(p),
      start: async () => outcome as never,
      updateTask: (id: string, fields: unknown) => updates.push([id, fields]),
      refusalText: (refusal: string) => (refusal === '请先完成配置' ? '生图配置不完整' : refusal),
    });
    await carryOutCommand({ nonce: 1, prompt: '只填', run: false }, deps({}));
    await carryOutCommand({ nonce: 2, prompt: '猫', run: true, taskId: 'image-2' }, deps({ ok: true, success: 3, failed: 1 }));
    await carryOutCommand({ nonce: 3, prompt: '狗', run: true, taskId: 'image-3' }, deps({ refused: '生图工作台已有任务正在运行' }));
    await carryOutCommand({ nonce: 4, prompt: '鸟', run: true, taskId: 'image-4' }, deps({ refused: '请先完成配置' }));
    await carryOutCommand({ nonce: 5, prompt: '鱼', run: true, taskId: 'video-5' }, { ...deps(null), start: async () => Promise.reject(new Error('断了')) });
    expect(prompts).toEqual(['只填', '猫', '狗', '鸟', '鱼']);
    expect(updates).toEqual([
      ['image-2', { status: 'running' }],
      ['image-2', { status: 'succeeded', successCount: 3, failCount: 1 }],
      ['image-3', { status: 'running' }],
      ['image-3', { status: 'failed', error: '生图工作台已有任务正在运行' }],
      ['image-4', { status: 'running' }],
      ['image-4', { status: 'failed', error: '生图配置不完整' }],
      ['video-5', { status: 'running' }],
      ['video-5', { status: 'failed', error: '断了' }],
    ]);
  });
});

describe('reference order', () => {
  it.each([
    ['b', -1, 'bac'],
    ['b', 1, 'acb'],
    ['a', -1, 'abc'],
    ['c', 1, 'abc'],
    ['x', 1, 'abc'],
  ] as const)('%s moved by %d gives %s', (id, step, order) => {
    const items = [...'abc'].map((id) => ({ id }));
    expect(moveById(items, id, step).map((item) => item.id).join('')).toBe(order);
  });
});

describe('video records', () => {
  const base = async () => {
    const { pendingVideoRecord } = await import('./videoRecords');
    return pendingVideoRecord({
      id: 'v1',
      createdAt: 1000,
      prompt: '镜头缓缓推近',
      config: { model: 'm', videoModel: 'ch::sora', size: '1280x720', vquality: '720', videoSeconds: '8', videoGenerateAudio: 'true', videoWatermark: 'false' },
      references: [{ id: 'r', name: 'a.png', type: 'image/png', dataUrl: 'data:x', storageKey: 'file:r' }],
      videoReferences: [{ id: 'vr', name: 'b.mp4', type: 'video/mp4', url: '/api/files/vr/raw', storageKey: 'file:vr' }],
      audioReferences: [],
      task: { id: 't1', provider: 'openai', model: 'sora' },
    });
  };

  it('stores a pending record without device addresses and writes its settings back', async () => {
    const { storedVideoRecord, videoConfigWrites } = await import('./videoRecords');
    const record = await base();
    expect(record).toMatchObject({ status: '生成中', title: '镜头缓缓推近', model: 'ch::sora', resolution: '720', seconds: '8' });
    const stored = storedVideoRecord(record);
    expect([stored.references[0].dataUrl, stored.videoReferences[0].url]).toEqual(['', '']);
    expect(videoConfigWrites(record)).toEqual({ videoModel: 'ch::sora', size: '1280x720', vquality: '720', videoSeconds: '8', videoGenerateAudio: 'true', videoWatermark: 'false' });
  });

  it('follows a task to success once at a time, and marks an expired or endless one failed', async () => {
    const { followVideoRecord, TIMEOUT_TEXT } = await import('./videoRecords');
    const saved: unknown[] = [];
    const waits: number[] = [];
    const states = [{ state: 'pending' }, { state: 'completed', result: { url: 'https://x/v.mp4', mimeType: 'video/mp4' } }];
    const deps = (next: () => unknown) => ({
      query: async () => next() as never,
      store: async () => ({ id: 'clip', url: '/api/files/c/raw', storageKey: 'file:c' }),
      save: async (record: unknown) => void saved.push(record),
      wait: async (ms: number) => void waits.push(ms),
      now: () => 6000,
    });
    const record = await base();
    const first = followVideoRecord(record, deps(() => states.shift()));
    expect(await followVideoRecord(record, deps(() => ({ state: 'pending' })))).toBeNull();
    expect(await first).toMatchObject({ status: '成功', durationMs: 5000, video: { storageKey: 'file:c' }, task: undefined });
    expect(waits).toEqual([2500]);

    expect(await followVideoRecord(record, deps(() => ({ state: 'failed', error: '视频任务已失效，请重新生成' })))).toMatchObject({ status: '失败', error: '视频任务已失效，请重新生成' });
    const endless = await followVideoRecord({ ...record, task: { id: 't', provider: 'seedance', model: 's' } }, deps(() => ({ state: 'pending' })));
    expect(endless).toMatchObject({ status: '失败', error: TIMEOUT_TEXT });
    expect(waits.filter((ms) => ms === 5000)).toHaveLength(119);
    expect(await followVideoRecord({ ...record, status: '成功' }, deps(() => ({})))).toBeNull();
    expect(saved).toHaveLength(3);
  });
});

describe('video record reading', () => {
  it('rebuilds addresses from storage keys, fills flat older records and refuses what is no record', async () => {
    const { readVideoRecord } = await import('./videoRecords');
    const show = (key: string) => `shown:${key}`;
    const read = readVideoRecord(
      {
        id: 'v',
        createdAt: 5,
        prompt: '海浪',
        status: '生成中',
        task: { id: 't', provider: 'seedance', model: 'ch::sd' },
        config: { videoModel: 'ch::sd', size: '16:9', vquality: '1080', videoSeconds: '5', videoGenerateAudio: 'true', videoWatermark: 'false' },
        references: [{ id: 'r', name: 'a.png', type: 'image/png', dataUrl: '', storageKey: 'file:r' }],
        videoReferences: [{ id: 'c', name: 'b.mp4', type: 'video/mp4', url: '', storageKey: 'file:c' }],
        audioReferences: 'broken',
        video: { id: 'o', url: '', storageKey: 'file:o' },
      },
      show,
      9,
    )!;
    expect(read).toMatchObject({ title: 'ch::sd', prompt: '海浪', model: 'ch::sd', resolution: '1080', seconds: '5', size: '16:9', status: '生成中', task: { id: 't', provider: 'seedance' }, audioReferences: [] });
    expect([read.references[0].dataUrl, read.videoReferences[0].url, read.video?.url]).toEqual(['shown:file:r', 'shown:file:c', 'shown:file:o']);

    const flat = readVideoRecord({ id: 'old', videoModel: 'kling', size: '1280x720', resolution: '720', seconds: '6', status: '奇怪', task: { id: 1, provider: 'nowhere' } }, show, 42)!;
    expect(flat).toMatchObject({ title: 'kling', createdAt: 42, status: '失败', config: { videoModel: 'kling', size: '1280x720', vquality: '720', videoSeconds: '6' } });
    expect(flat.task).toBeUndefined();
    expect(readVideoRecord({ prompt: 'no id' }, show, 0)).toBeNull();
    expect(readVideoRecord([1], show, 0)).toBeNull();
  });
});

describe('video run settings', () => {
  const ai = (over: Record<string, string>) => ({ model: 'm', videoModel: 'ch::v', size: '1280x720', vquality: 'high', videoSeconds: '8', videoGenerateAudio: '', videoWatermark: 'yes', ...over }) as never;

  it.each([
    [{}, {}, { size: '1280x720', vquality: '720', videoSeconds: '8', videoGenerateAudio: 'true', videoWatermark: 'false' }],
    [{ videoSeconds: '-1', vquality: '1080p' }, {}, { videoSeconds: '-1', vquality: '1080' }],
    [{ videoSeconds: '99', videoGenerateAudio: 'false', videoWatermark: 'true' }, {}, { videoSeconds: '20', videoGenerateAudio: 'false', videoWatermark: 'true' }],
    [{ videoSeconds: 'x', vquality: 'low' }, { sizing: 'none' }, { videoSeconds: '6', vquality: '480', size: '' }],
  ])('%j with limits %j records %j', async (over, limits, expected) => {
    const { videoRunConfig } = await import('./videoRun');
    expect(videoRunConfig(ai(over), limits)).toMatchObject({ model: 'm', videoModel: 'ch::v', ...expected });
  });

  it('refuses the first reference video that breaks a rule, named by its place, with the rules after it', async () => {
    const { referenceVideoRefusal, VIDEO_RULES_TEXT } = await import('./videoRun');
    const fine = { type: 'video/mp4', bytes: 1, width: 1280, height: 720, durationMs: 5000 };
    expect(referenceVideoRefusal([fine])).toBeNull();
    expect(referenceVideoRefusal([fine, { ...fine, durationMs: 20000 }, { ...fine, type: 'video/webm' }])).toBe(`视频2 时长需要在 2-15 秒之间。${VIDEO_RULES_TEXT}`);
    expect(referenceVideoRefusal([{ ...fine, width: 200 }])).toBe(`视频1 宽高需要在 300-6000px 之间。${VIDEO_RULES_TEXT}`);
  });
});

describe('an asset picked on the image workbench', () => {
  const asset = (kind: string, data: Record<string, unknown>, title = '素材') => ({ id: 'a', kind, title, coverUrl: '', tags: [], source: '', createdAt: '', updatedAt: '', data }) as never;
  const show = (key: string) => `shown:${key}`;

  it.each([
    [asset('text', { content: '赛博朋克城市' }), { prompt: '赛博朋克城市' }],
    [asset('image', { storageKey: 'file:p', mimeType: 'image/jpeg' }), { reference: { name: '素材', type: 'image/jpeg', dataUrl: 'shown:file:p', storageKey: 'file:p' } }],
    [asset('image', { dataUrl: 'data:image/png;base64,AA' }, ''), { reference: { name: '图片', type: 'image/png', dataUrl: 'data:image/png;base64,AA', storageKey: undefined } }],
    [asset('video', { storageKey: 'file:v' }), { refused: '生图工作台只能使用文本或图片资产' }],
    [asset('image', {}), { refused: '这张图片资产没有内容' }],
  ])('%#: %j', async (picked, expected) => {
    const { pickedAsset } = await import('./pickedAsset');
    expect(pickedAsset(picked, show)).toEqual(expected);
  });
});
