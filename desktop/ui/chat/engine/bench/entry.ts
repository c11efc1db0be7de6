// The bench page's code: the reducer and the frame reader, nothing of the app.
import { readChatEvent } from '../events';
import { initialRunState, reduceRun } from '../runReducer';

const STEPS = 50;

/** Frames as the socket delivers them: 70 % deltas, 20 % reasoning, 10 % progress and results on 50 steps. */
export function makeFrames(count: number): string[] {
  const frames: string[] = [];
  const base = { conv_id: 'T', topic_id: 'T', trace_id: 't' };
  for (let i = 0; i < STEPS; i++) frames.push(JSON.stringify({ ...base, type: 'tool.call', call: { id: `s${i}`, name: 'web_search', skill_id: 'web', args: { q: i } } }));
  for (let i = frames.length; i < count; i++) {
    const r = i % 10;
    if (r < 7) frames.push(JSON.stringify({ ...base, type: 'assistant.delta', text: `字${i % 97} ` }));
    else if (r < 9) frames.push(JSON.stringify({ ...base, type: 'assistant.reasoning', text: `想${i % 89}` }));
    else if (i % 20 === 9) frames.push(JSON.stringify({ ...base, type: 'tool.progress', result: { id: `s${i % STEPS}`, data: { tool: 'web_search', percent: i % 100 } } }));
    else frames.push(JSON.stringify({ ...base, type: 'tool.result', result: { id: `s${i % STEPS}`, failed: false, data: { n: i } } }));
  }
  return frames;
}

export function parseOnly(frames: string[]): number {
  const start = performance.now();
  let n = 0;
  for (const text of frames) if (JSON.parse(text)) n++;
  if (n !== frames.length) throw new Error('lost frames');
  return performance.now() - start;
}

/** Reduces already parsed frames (what the channel hands the engine); returns ms and the reply size. */
export function reduceOnly(frames: string[]): { ms: number; content: number } {
  const parsed = frames.map((text) => JSON.parse(text));
  let state = initialRunState({ id: 'r', role: 'assistant', content: '', createdAt: '' });
  const start = performance.now();
  for (const frame of parsed) {
    const event = readChatEvent(frame);
    if (event) state = reduceRun(state, event);
  }
  const ms = performance.now() - start;
  return { ms, content: state.reply.content.length };
}
