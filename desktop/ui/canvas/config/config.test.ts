import { describe, expect, it } from 'vitest';
import { formatBeijingTime } from '../../shared/time/beijing';
import { defaultConfig, defaultWebdav } from '../ai/defaults';
import { callLogEntries, callLogRow } from './callLog';
import { buildConfigFile, parseConfigFile } from './configFile';
import { doneMessage, hasUsableChannel, imageCountOnBlur, speedOnBlur } from './preferenceValues';

describe('configuration file', () => {
  it('round-trips the records, keys included', () => {
    const config = { ...defaultConfig(), apiKey: 'sk-1' };
    const text = buildConfigFile(config, defaultWebdav(), new Date('2026-01-02T03:04:05Z'));
    expect(text).toContain('\n  "app": "infinite-canvas"');
    expect(parseConfigFile(text)).toEqual({ config, webdav: defaultWebdav() });
  });

  it.each([
    ['not json'],
    ['[]'],
    ['{"app":"infinite-canvas","version":2,"config":{},"webdav":{}}'],
    ['{"app":"other","version":1,"config":{},"webdav":{}}'],
    ['{"app":"infinite-canvas","version":1,"config":{}}'],
  ])('%s fails with the format text', (text) => expect(() => parseConfigFile(text)).toThrow('配置文件格式不正确'));
});

describe('preference fields', () => {
  it.each([
    ['', '3'],
    ['0', '3'],
    ['x', '3'],
    ['40', '15'],
    ['-2.8', '2'],
  ])('image count %j → %s', (value, written) => expect(imageCountOnBlur(value)).toBe(written));

  it.each([
    ['9', '4'],
    ['1.255', '1.25'],
  ])('speed %j → %s', (value, written) => expect(speedOnBlur(value)).toBe(written));

  it('says "saved" only with a keyed channel that has models', () => {
    const platform = { id: 'p', name: 'P', baseUrl: 'quillmar://platform', apiKey: '', apiFormat: 'openai' as const, models: [{ name: 'm', capability: 'image' as const }] };
    expect(hasUsableChannel([platform])).toBe(false);
    expect(hasUsableChannel([{ ...platform, apiKey: 'k' }])).toBe(true);
    expect(hasUsableChannel([{ ...platform, apiKey: 'k', models: [] }])).toBe(false);
    expect([doneMessage(true), doneMessage(false)]).toEqual(['配置已保存，请继续刚才的请求', '配置已保存']);
  });
});

describe('call log rows', () => {
  it('shows Beijing time, the endpoint from /v1 and cut texts', () => {
    const row = callLogRow({
      ts: '2026-03-01T00:00:00Z',
      request: { model: 'm1' },
      status: 200,
      ms: 120,
      url: `http://127.0.0.1:9/proxy/v1/${'a'.repeat(80)}`,
      error: 'e'.repeat(100),
    });
    expect(row.time).toBe('2026-03-01 08:00:00');
    expect(row.model).toBe('m1');
    expect([row.statusTone, row.statusText]).toEqual(['failed', '失败']);
    expect(row.duration).toBe('120ms');
    expect(row.endpoint).toBe(`/v1/${'a'.repeat(56)}…`);
    expect(row.errorSummary).toBe(`${'e'.repeat(80)}…`);
  });

  it.each([
    [{ status: 201 }, 'ok', '201'],
    [{ status: 500 }, 'other', '500'],
    [{}, 'none', '-'],
  ])('status of %j', (entry, tone, text) => expect(callLogRow(entry)).toMatchObject({ statusTone: tone, statusText: text }));

  it('keeps a URL without /v1 from its start', () => {
    const url = `http://127.0.0.1:9/${'b'.repeat(70)}`;
    expect(callLogRow({ url }).endpoint).toBe(`${url.slice(0, 60)}…`);
    expect(callLogRow({}).model).toBe('-');
    expect(callLogRow({}).errorSummary).toBe('—');
  });

  it('reads lists in either shape', () => {
    expect(callLogEntries([{ ms: 1 }])).toHaveLength(1);
    expect(callLogEntries({ items: [{}, {}] })).toHaveLength(2);
    expect(callLogEntries(null)).toEqual([]);
  });

  it('formats missing and unreadable times as "-"', () => {
    expect([formatBeijingTime(undefined), formatBeijingTime('nope')]).toEqual(['-', '-']);
  });
});
