import { describe, expect, it } from 'vitest';
import { chipCount, clearInvalidSlots, filterCandidates, mergeCandidates, readModelSettings } from './modelCandidates';

// as the device answers GET /api/gen-models
const GEN = {
  image: [{ id: 'img-1', label: '图像一号', mode: 'image', limits: {} }],
  video: [{ id: 'vid-1', label: '视频一号' }],
  embedding: [{ id: 'bge-m3', label: 'BGE M3' }, { id: 'qwen-max', label: '通用' }],
  audio: [{ id: 'tts-1', label: '语音合成' }],
  realtime_voice: [{ id: 'rt-1', label: '实时语音' }],
};

describe('model candidates', () => {
  const candidates = mergeCandidates(['qwen-max', 'deepseek-v3', 'qwen-max', ''], GEN);

  it('merges chat and generation models by provider and id, each capability once', () => {
    expect(candidates).toEqual([
      { id: 'qwen-max', provider: 'cloud', capabilities: ['LLM', 'Embedding'] },
      { id: 'deepseek-v3', provider: 'cloud', capabilities: ['LLM'] },
      { id: 'bge-m3', provider: 'cloud', capabilities: ['Embedding'] },
      { id: 'tts-1', provider: 'cloud', capabilities: ['TTS'] },
    ]);
    expect(mergeCandidates([], undefined)).toEqual([]);
  });

  it.each([
    ['All', '', ['qwen-max', 'deepseek-v3', 'bge-m3', 'tts-1']],
    ['Embedding', '', ['qwen-max', 'bge-m3']],
    ['OCR', '', []],
    ['All', ' CLOUD ', ['qwen-max', 'deepseek-v3', 'bge-m3', 'tts-1']],
    ['LLM', 'seek', ['deepseek-v3']],
    ['All', 'tts-1 cloud', ['tts-1']],
  ])('chip %s, search %j', (chip, search, ids) => expect(filterCandidates(candidates, search, chip).map((c) => c.id)).toEqual(ids));

  it.each([['All', 4], ['LLM', 2], ['Embedding', 2], ['TTS', 1], ['OCR', 0]])('chip %s counts %d', (chip, n) =>
    expect(chipCount(candidates, chip)).toBe(n));

  it('slots whose model is no longer offered with their capability are cleared, others kept', () => {
    const settings = readModelSettings({
      llm: { provider: 'cloud', model: 'qwen-max' },
      embedding: { provider: 'cloud', model: 'deepseek-v3' },
      tts: { provider: 'cloud', model: 'old-tts' },
      rerank: { provider: 'local', model: 'bge-m3' },
      extra: 1,
    });
    const cleared = clearInvalidSlots(settings, candidates);
    expect(cleared.llm).toEqual({ provider: 'cloud', model: 'qwen-max' });
    expect([cleared.embedding, cleared.tts, cleared.rerank]).toEqual([
      { provider: '', model: '' }, { provider: '', model: '' }, { provider: '', model: '' },
    ]);
    expect([cleared.vlm, cleared.extra]).toEqual([{ provider: '', model: '' }, 1]);
  });

  it('a malformed record reads as empty slots', () => {
    expect(readModelSettings([1]).llm).toEqual({ provider: '', model: '' });
    expect(readModelSettings({ asr: { provider: 3, model: 'x' } }).asr).toEqual({ provider: '', model: 'x' });
  });
});
