// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { ChatMessage, ToolStep } from '../engine/types';
import { analysisSteps, durationText, materialActions, requestMessage, statusLine } from './actions';
import { buildMaterials, etaSeconds } from './builder';

let at = 0;
const user = (attachments: ChatMessage['attachments']): ChatMessage => ({ id: `u${at++}`, role: 'user', content: '', createdAt: '', attachments });
const reply = (tools: ToolStep[], extra: Partial<ChatMessage> = {}): ChatMessage => ({ id: `a${at++}`, role: 'assistant', content: '', createdAt: '', tools, ...extra });
const step = (name: string, status: ToolStep['status'], args: unknown, result?: unknown, progress?: unknown): ToolStep => ({ id: `t${at++}`, name, status, args, result, progress });

describe('materials builder', () => {
  it('lists uploads, newest first, videos ready and other files plain', () => {
    const list = buildMaterials([user([{ file_id: 'v1', mime: 'video/mp4', name: '店.mp4' }]), user([{ file_id: 'd1', mime: 'application/pdf', name: '表.pdf' }, { name: 'no id' }])]);
    expect(list.map((m) => [m.key, m.status, m.origin, m.title])).toEqual([
      ['file:d1', 'file', '你上传的', '表.pdf'],
      ['file:v1', 'ready', '你上传的', '店.mp4'],
    ]);
  });

  it('turns a finished short-video download into its video and drops the pending entry', () => {
    const running = step('douyin_video_fetch', 'running', { url: 'https://v/1' });
    expect(buildMaterials([reply([running])]).map((m) => [m.title, m.status])).toEqual([['抖音视频', 'downloading']]);
    const done = { ...running, status: 'success' as const, result: '已下载《夏日穿搭》, 45 秒,file:v9' };
    expect(buildMaterials([reply([done])]).map((m) => [m.key, m.origin, m.title, m.seconds, m.status])).toEqual([['file:v9', '来自抖音', '夏日穿搭', 45, 'ready']]);
  });

  it.each<[unknown, string]>([
    ['err=视频超过 5 分钟', 'too_long'],
    ['err=今天的次数用完了', 'limited'],
    [{ code: 'video_quota_exceeded', message: 'x' }, 'limited'],
    ['err=网络错误', 'failed'],
  ])('maps a failed download %j to %s', (result, status) => {
    const [material] = buildMaterials([reply([step('douyin_video_fetch', 'error', { url: 'u' }, result)])]);
    expect(material!.status).toBe(status);
  });

  it('follows analysis and remake of a video', () => {
    const upload = user([{ file_id: 'v1', mime: 'video/mp4', name: '店' }]);
    const analysing = step('video_analyze', 'running', { video: 'file:v1' }, undefined, { stage: '看画面', percent: 40, eta_seconds: 12 });
    const [busy] = buildMaterials([upload, reply([analysing])]);
    expect([busy!.status, busy!.step, busy!.percent, statusLine(busy!)]).toEqual(['analyzing', '看画面', 40, '拆解中 · 约 10 秒']);
    expect(analysisSteps(busy!).map((s) => [s.name, s.done, s.current, s.percent])).toEqual([
      ['准备视频', true, false, null],
      ['听台词', true, false, null],
      ['看画面', false, true, 40],
      ['整理拆解', false, false, null],
    ]);
    const analysed = { ...analysing, status: 'success' as const, result: { shots: [1, 2, 3], source: { duration_s: 61 } } };
    const remaking = step('video_remake', 'running', { source: 'file:v1' });
    expect(buildMaterials([upload, reply([analysed, remaking])])[0]!.status).toBe('remaking');
    const remade = { ...remaking, status: 'success' as const, result: '成片：file:out1' };
    const list = buildMaterials([upload, reply([analysed, remade])]);
    expect(list.map((m) => [m.key, m.status, m.origin, m.title])).toEqual([
      ['file:out1', 'output', '照「店」拍的', '复刻成片'],
      ['file:v1', 'analyzed', '你上传的', '店'],
    ]);
    expect([statusLine(list[1]!), durationText(list[1]!.seconds)]).toEqual(['拆好了 · 3 个镜头', '1:01']);
  });

  it('collects generated images and videos and files named in replies', () => {
    const list = buildMaterials([reply([step('report', 'success', {}, '写好了 file:r1')], { content: '见 file:r2', generatedImages: ['file:i1'], generatedVideos: ['/api/files/gv1/raw'] })]);
    expect(list.map((m) => [m.key, m.status, m.origin])).toEqual([
      ['file:r2', 'file', '员工产出的'],
      ['file:gv1', 'output', '生成的成片'],
      ['file:i1', 'file', '员工生成的图片'],
      ['file:r1', 'file', '员工产出的'],
    ]);
  });

  it.each([
    [12, 10],
    [2, 5],
    [13, 15],
    [0, 5],
  ])('eta %d s shows %d s', (eta, shown) => {
    expect(etaSeconds(eta)).toBe(shown);
  });

  it('offers the actions of each status with their request texts', () => {
    const [video] = buildMaterials([user([{ file_id: 'v1', mime: 'video/mp4', name: '探店' }])]);
    expect(materialActions(video!)).toEqual([{ label: '拆解它', request: '拆解一下《探店》的视频结构和拍摄特点' }]);
    expect(materialActions({ ...video!, status: 'analyzed' }).map((a) => a.request)).toEqual(['把《探店》的拆解结果完整给我看一下', '照着《探店》的结构和节奏,拍一条我店里的']);
    expect(materialActions({ ...video!, status: 'failed' })[0]!.request).toBe('重新拆解一下《探店》');
    expect(materialActions({ ...video!, status: 'output' })).toEqual([{ label: '下载', request: null }]);
    expect(requestMessage('拆解一下《探店》的视频结构和拍摄特点', 'v1')).toBe('拆解一下《探店》的视频结构和拍摄特点(视频 file:v1)');
  });
});
