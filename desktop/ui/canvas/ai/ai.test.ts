import { describe, expect, it } from 'vitest';
import { applyAddressImport, redirectsExistingKey, stripAddressImport } from './addressImport';
import { DEFAULT_MODEL_IDS, PLATFORM_BASE_URL, defaultBaseUrl, defaultConfig } from './defaults';
import { insecureChannelWarnings } from './insecureBase';
import { loadConfig, loadRecord } from './loadRecord';
import {
  guessCapability,
  isAiConfigReady,
  modelDisplayLabel,
  modelLimits,
  modelsForCapability,
  normalizeModelRef,
  pickModelFor,
  resolveRequestConfig,
} from './models';
import type { AiConfig, Channel } from './types';

const channel = (patch: Partial<Channel>): Channel => ({
  id: 'c',
  name: 'C',
  baseUrl: 'http://127.0.0.1:9',
  apiKey: 'k',
  apiFormat: 'openai',
  models: [],
  ...patch,
});
// built directly: loading drops labels and limits, which only the platform sync supplies
const withChannels = (...channels: Channel[]): AiConfig => ({
  ...defaultConfig(),
  channels,
  models: channels.flatMap((c) => c.models.map((m) => `${c.id}::${m.name}`)),
});

describe('loading the record', () => {
  it('gives unnamed channels their positional ids and names', () => {
    const config = loadConfig({ channels: [{ models: ['a'] }, { models: ['b'] }] });
    expect(config.channels.map((c) => [c.id, c.name])).toEqual([
      ['default', '默认渠道'],
      ['channel-2', '渠道 2'],
    ]);
  });

  it('builds the legacy channel from the old single-channel fields', () => {
    const config = loadConfig({ baseUrl: 'http://127.0.0.1:7', model: 'foo' });
    expect(config.channels).toHaveLength(1);
    expect(config.channels[0].baseUrl).toBe('http://127.0.0.1:7');
    expect(config.channels[0].models.map((m) => [m.name, m.capability])).toEqual([
      ['foo', 'text'],
      ['gpt-image-2', 'image'],
      ['grok-imagine-video', 'video'],
      ['gpt-5.5', 'text'],
      ['gpt-4o-mini-tts', 'audio'],
    ]);
    expect([config.imageModel, config.videoModel, config.audioModel]).toEqual([
      DEFAULT_MODEL_IDS.image,
      DEFAULT_MODEL_IDS.video,
      DEFAULT_MODEL_IDS.audio,
    ]);
  });

  it('forces local mode, fills blank preferences and drops unknown model references', () => {
    const config = loadConfig({
      channelMode: 'remote',
      audioVoice: '',
      channels: [{ id: 'x', models: [{ name: 'img', capability: 'image', script: '  ' }] }],
      imageModel: 'x::img',
      videoModel: 'x::gone',
      textModel: 'img',
    });
    expect(config.channelMode).toBe('local');
    expect(config.audioVoice).toBe('alloy');
    expect(config.imageModel).toBe('x::img');
    expect(config.videoModel).toBe('');
    expect(config.textModel).toBe('x::img');
    expect(config.channels[0].models[0]).toEqual({ name: 'img', capability: 'image' });
    expect(config.channels[0].name).toBe('默认渠道');
  });

  it('normalises channels: unknown protocols, default bases, fresh names', () => {
    const config = loadConfig({ channels: [{ id: 'a', name: ' ', apiFormat: 'ark' }, { id: 'b', apiFormat: 'weird' }] });
    expect(config.channels.map((c) => [c.apiFormat, c.baseUrl])).toEqual([
      ['ark', defaultBaseUrl('ark')],
      ['openai', defaultBaseUrl('openai')],
    ]);
  });

  it('ignores what was loaded before: a user with no record gets the defaults', () => {
    expect(loadRecord(undefined)).toEqual({ config: defaultConfig(), webdav: expect.objectContaining({ directory: 'infinite-canvas', password: '' }) });
  });
});

describe('model helpers', () => {
  it.each([
    ['seedream-video', 'video'],
    ['my-tts', 'audio'],
    ['deepseek-chat', 'text'],
    ['Flux-Pro', 'image'],
  ])('guessCapability(%s) = %s', (name, capability) => expect(guessCapability(name)).toBe(capability));

  it('lays built-in limits over the entry', () => {
    const config = withChannels(
      channel({ id: 'p', models: [{ name: 'MiniMax-H3', capability: 'video', limits: { durations: [5], resolution_token: false, max_ref: 2 } }] }),
    );
    const limits = modelLimits(config, 'p::MiniMax-H3');
    expect(limits.durations).toEqual([4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]);
    expect(limits.resolution_token).toBe(true);
    expect(limits.max_ref).toBe(2);
    expect(modelLimits(config, 'p::qwen-image').max_px).toBe(4194304);
  });

  it.each([
    ['', ''],
    ['c::m', 'c::m'],
    ['c::gone', ''],
    ['zz::m', ''],
    ['m', 'c::m'],
    ['other', 'other'],
  ])('normalizeModelRef(%j) = %j', (reference, expected) =>
    expect(normalizeModelRef(reference, [channel({ models: [{ name: 'm', capability: 'text' }] })])).toBe(expected),
  );

  it('labels, lists and resolves models by channel', () => {
    const config = withChannels(
      channel({ id: 'a', name: '甲', models: [{ name: 'img', capability: 'image', label: '图模型' }] }),
      channel({ id: 'b', name: '乙', apiKey: 'kb', models: [{ name: 'img2', capability: 'image' }, { name: 't', capability: 'text' }] }),
    );
    expect(modelDisplayLabel(config, 'a::img')).toBe('图模型（甲）');
    expect(modelDisplayLabel(config, 'zz::img')).toBe('img');
    expect(modelDisplayLabel(config, 'img')).toBe('img');
    expect(modelsForCapability(config, 'image')).toEqual(['a::img', 'b::img2']);
    expect(resolveRequestConfig(config, 'b::t')).toMatchObject({ model: 't', apiKey: 'kb' });
    expect(pickModelFor(config, 'b::t', 'image')).toBe(DEFAULT_MODEL_IDS.image);
    expect(pickModelFor({ ...config, imageModel: 'b::img2' }, 'b::t', 'image')).toBe('b::img2');
  });

  it.each([
    [channel({ baseUrl: PLATFORM_BASE_URL, apiKey: '', models: [{ name: 'm', capability: 'image' }] }), 'c::m', true],
    [channel({ apiKey: '', models: [{ name: 'm', capability: 'image' }] }), 'c::m', false],
    [channel({ models: [{ name: 'm', capability: 'image' }] }), 'c::m', true],
    [channel({ models: [{ name: 'm', capability: 'image' }] }), '', false],
  ])('isAiConfigReady %#', (entry, id, ready) => expect(isAiConfigReady(withChannels(entry), id)).toBe(ready));
});

describe('address import', () => {
  it.each([
    ['http://h/#/image?apiKey=K&x=1', { apiKey: 'K' }, 'http://h/#/image?x=1'],
    ['http://h/#/x?apiKey=K&baseUrl=http%3A%2F%2F127.0.0.1%3A5&y=1', { apiKey: 'K', baseUrl: 'http://127.0.0.1:5' }, 'http://h/#/x?y=1'],
    ['http://h/?baseurl=B&apikey=K#/a', { baseUrl: 'B', apiKey: 'K' }, 'http://h/#/a'],
    ['http://h/?q=1#/a?apiKey=K', null, 'http://h/?q=1#/a?apiKey=K'],
    ['http://h/#/a?x=1', null, 'http://h/#/a?x=1'],
  ])('%s', (href, found, address) => {
    const result = stripAddressImport(href);
    expect(result.found).toEqual(found === null ? null : expect.objectContaining(found));
    expect(result.address).toBe(address);
  });

  it('puts only the found values on the first channel', () => {
    const config = withChannels(channel({ id: 'a', apiKey: 'old' }), channel({ id: 'b' }));
    const applied = applyAddressImport(config, { apiKey: 'new' });
    expect(applied.channels.map((c) => c.apiKey)).toEqual(['new', 'k']);
    expect(applied.channels[0].baseUrl).toBe('http://127.0.0.1:9');
    expect(applied.apiKey).toBe('new');
  });

  it('asks before a base without a key takes an existing key elsewhere', () => {
    const config = withChannels(channel({ apiKey: 'old' }));
    expect(redirectsExistingKey(config, { baseUrl: 'http://127.0.0.2:1' })).toBe(true);
    expect(redirectsExistingKey(config, { baseUrl: 'http://127.0.0.2:1', apiKey: 'K' })).toBe(false);
  });
});

it.each([
  ['http://127.0.0.1:9', 0],
  ['http://localhost:9', 0],
  ['https://example.invalid', 0],
  ['http://example.invalid', 1],
])('warns about plain http to %s: %d', (baseUrl, count) =>
  expect(insecureChannelWarnings([channel({ name: 'N', baseUrl })])).toHaveLength(count),
);
