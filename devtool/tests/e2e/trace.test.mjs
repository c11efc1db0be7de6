// qm trace ls / show against the fake device.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { useFake } from './support/fake.mjs';
import { runQm } from './support/qm.mjs';
import { sessionHome } from './support/session.mjs';

const env = useFake();

const items = [
  {
    trace_id: 'tr-1', root_kind: 'user_message', agent_id: '小助手', input_preview: ' 你好\n  世界 ', status: 'error',
    started_at: '2026-05-31T14:03:09Z', duration_ms: 1250, span_count: 3, total_tokens: 1234,
  },
  {
    trace_id: 'tr-2', root_kind: 'interrupt_answer_long_kind', agent_id: 'a', input_preview: 'x'.repeat(41), status: 'ok',
    started_at: '2026-05-31T23:59:59.9+08:00', duration_ms: 99950, span_count: 100, total_tokens: 1234567,
  },
  { trace_id: 'tr-3', root_kind: 'cron', agent_id: '', input_preview: '', status: '', started_at: null, duration_ms: 5, span_count: 0, total_tokens: 0 },
];

test('trace ls prints one aligned line per trace in the local time zone, and the cursor', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  fake.script({ path: '/api/traces', times: 2, reply: { json: { items, next_cursor: 'c 2' } } });
  const utc = await runQm(['trace', 'ls'], { home, env: { TZ: 'UTC' } });
  assert.equal(utc.status, 0, utc.stderr);
  // The line template, filled independently: widths count characters.
  const line = (mark, id, time, kind, agent, ms, spans, tokens, preview) =>
    `${mark} ${id}  ${time}  ${kind.padEnd(16)} ${agent.padEnd(12)} ${ms.padStart(7)}  ${String(spans).padStart(3)} span  ` +
    `${String(tokens).padStart(6)} tok  ${preview}\n`;
  assert.equal(
    utc.stdout,
    line('✗', 'tr-1', '05-31 14:03:09', 'user_message', '小助手', '1.2s', 3, 1234, '你好 世界') +
      line(' ', 'tr-2', '05-31 15:59:59', 'interrupt_answer_long_kind', 'a', '100.0s', 100, 1234567, `${'x'.repeat(40)}…`) +
      line(' ', 'tr-3', '01-01 00:00:00', 'cron', '', '5ms', 0, 0, '') +
      '\n更多: qm trace ls --cursor c 2\n',
  );
  const east = await runQm(['trace', 'ls'], { home, env: { TZ: 'CST-8' } });
  assert.ok(east.stdout.startsWith('✗ tr-1  05-31 22:03:09  '), east.stdout);
  assert.ok(east.stdout.includes('  tr-2  05-31 23:59:59  '));
});

test('trace ls builds the query from the flags, in key order', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  const before = Date.now();
  const r = await runQm(['trace', 'ls', '--since', '2h', '--failed', '--limit', '5', 'positional', '--json'], { home });
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, '(没有链路)\n');
  const target = fake.requests()[0].target;
  const m = /^\/api\/traces\?limit=5&since=(\d{4}-\d\d-\d\dT\d\d%3A\d\d%3A\d\dZ)&status=error$/.exec(target);
  assert.ok(m, target);
  const since = Date.parse(decodeURIComponent(m[1]));
  assert.ok(Math.abs(since - (before - 2 * 3600 * 1000)) < 5000, `${since} vs ${before}`);

  await runQm(['trace', 'ls', '--agent', 'a b&c', '--root-kind', 'cron', '--min-ms', '0x10', '--cursor', 'x/y', '--json'], { home });
  assert.equal(fake.requests()[1].target, '/api/traces?agent_id=a+b%26c&cursor=x%2Fy&limit=20&min_duration_ms=16&root_kind=cron');
  const json = await runQm(['trace', 'ls', '--json'], { home });
  assert.equal(json.stdout, '{\n  "items": [],\n  "next_cursor": ""\n}\n');
});

test('trace show: the id before or after the flags, escaped as one segment', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  fake.patch({
    traces: [{
      trace_id: 'a/b', root_kind: 'task_run', name: 'job', duration_ms: 1000, span_count: 1, total_tokens: 9,
      spans: [{ span_id: 's', name: 'step', kind: 'tool', duration_ms: 3, content: { 'quillmar.content.input': 'hi' } }],
    }],
  });
  const first = await runQm(['trace', 'show', 'a/b', '--content'], { home });
  const second = await runQm(['trace', 'show', '--content', 'a/b'], { home });
  assert.equal(first.status, 0, first.stderr);
  assert.equal(first.stdout, 'a/b  task_run  job  1.0s  1 span  9 tok\n├ step (tool) 3ms\n│   input: hi\n');
  assert.equal(second.stdout, first.stdout);
  const plain = await runQm(['trace', 'show', 'a/b'], { home });
  assert.equal(plain.stdout, 'a/b  task_run  job  1.0s  1 span  9 tok\n├ step (tool) 3ms\n');
  assert.deepEqual(
    fake.requests().map((q) => q.target),
    ['/api/traces/a%2Fb?content=1', '/api/traces/a%2Fb?content=1', '/api/traces/a%2Fb'],
  );
});

const failures = [
  [['trace'], '✗ 用法: qm trace ls [筛选] | qm trace show <trace_id> [--content] [--json]\n'],
  [['trace', 'rm'], '✗ 未知子命令: trace rm\n'],
  [['trace', 'show', '--json'], '✗ 用法: qm trace show <trace_id> [--content] [--json]\n'],
  [['trace', 'show', 'nope'], '✗ HTTP 404: {"error":"trace nope not found"}\n'],
];
for (const [args, stderr] of failures) {
  test(`qm ${args.join(' ')} fails`, async () => {
    const r = await runQm(args, { home: await sessionHome(env.fake) });
    assert.deepEqual([r.status, r.stderr], [1, stderr]);
  });
}

test('replies that do not parse', async () => {
  const { fake } = env;
  const home = await sessionHome(fake);
  fake.script({ path: '/api/traces', reply: { json: { items: [{ started_at: '' }] } } });
  const list = await runQm(['trace', 'ls'], { home });
  assert.match(list.stderr, /^✗ 解析失败: .+\n$/);
  fake.script({ path: '/api/traces/t', reply: { json: { trace_id: 't', duration_ms: 1.5 } } });
  const show = await runQm(['trace', 'show', 't'], { home });
  assert.match(show.stderr, /^✗ 解析失败: .+\n$/);
  assert.equal(show.status, 1);
});
