// Plays scripted agent runs on the live socket: a `chat` or `chat.resume` frame starts the scenario
// whose `match` fits (by input text or interrupt id), else the default one.
import { readFileSync } from 'node:fs';

export const SCENARIOS = JSON.parse(readFileSync(new URL('./chat-scenarios.json', import.meta.url), 'utf8'));

export function defaultChatState() {
  return {
    scenarios: [],
    // the fake stores the assistant record under `reply_message_id` before `done` (409 path)
    deviceStoresReply: false,
    // frames pushed to every new socket before it sends anything
    earlyFrames: [],
    // 'apply': accepted then applied; 'return': accepted then returned {reason}; 'accept': accepted
    // and never settled (a withdrawal comes too late); 'silent'
    steer: { mode: 'apply', reason: 'run_mismatch' },
  };
}

function matches(match, frame) {
  if (!match) return false;
  if (match.input !== undefined) return frame.type === 'chat' && frame.input === match.input;
  if (match.interrupt_id !== undefined) return frame.type === 'chat.resume' && frame.interrupt_id === match.interrupt_id;
  // member runs of a group are told apart by their conversation id ("#act#", "#delegate#", "#concl#")
  if (match.conv_includes !== undefined) return frame.type === 'chat' && String(frame.conv_id ?? '').includes(match.conv_includes);
  // a delegated task by its index at the end: the random batch id before it may hold "#0" or "#1" too
  if (match.conv_ends_with !== undefined) return frame.type === 'chat' && String(frame.conv_id ?? '').endsWith(match.conv_ends_with);
  return false;
}

export function pickScenario(chat, frame) {
  const custom = [...chat.scenarios].reverse().find((s) => matches(s.match, frame));
  if (custom) return custom;
  const named = Object.values(SCENARIOS).find((s) => matches(s.match, frame));
  return named ?? SCENARIOS.default;
}

function substitute(value, vars) {
  if (typeof value === 'string') return value.replace(/\$\{(\w+)\}/g, (all, name) => (name in vars ? vars[name] : all));
  if (Array.isArray(value)) return value.map((v) => substitute(v, vars));
  if (value && typeof value === 'object') return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, substitute(v, vars)]));
  return value;
}

const textOf = (frames) => frames.filter((f) => f.type === 'assistant.delta').map((f) => f.text ?? '').join('');

// One player per socket; `send` writes a frame, `drop` cuts the socket.
export function createChatPlayer(state, send, drop) {
  const runs = new Map();
  let traces = 0;

  function finish(convId) {
    const run = runs.get(convId);
    if (!run) return;
    clearTimeout(run.timer);
    runs.delete(convId);
  }

  function storeReply(run) {
    const { request } = run;
    if (!request.reply_message_id || state.messages.some((m) => m.id === request.reply_message_id)) return;
    state.messages.push({
      id: request.reply_message_id,
      topic_id: request.topic_id ?? '',
      thread_id: request.reply_thread_id ?? '',
      role: 'assistant',
      content: [{ type: 'text', text: textOf(run.sent) }],
      created_at: new Date().toISOString(),
    });
  }

  function emit(run, frame) {
    const full = { ...substitute(frame, run.vars), conv_id: run.vars.conv_id, topic_id: run.vars.topic_id, trace_id: run.traceId };
    if (full.type === 'done' && state.chat.deviceStoresReply) storeReply(run);
    run.sent.push(full);
    send(full);
    if (full.type === 'done') finish(run.vars.conv_id);
  }

  function step(run) {
    const next = run.steps[run.at++];
    // a scenario without `done` leaves its run open until a cancel ends it
    if (!next) return;
    run.timer = setTimeout(() => {
      if (next.drop) {
        finish(run.vars.conv_id);
        return drop();
      }
      // a step may carry several frames sent back to back, as a busy socket delivers them
      for (const frame of next.frames ?? [next.frame]) if (runs.get(run.vars.conv_id) === run) emit(run, frame);
      if (runs.get(run.vars.conv_id) === run) step(run);
    }, next.afterMs ?? 0);
  }

  function start(request) {
    const convId = String(request.conv_id ?? '');
    finish(convId);
    traces += 1;
    const vars = { conv_id: convId, topic_id: String(request.topic_id ?? ''), reply_message_id: String(request.reply_message_id ?? '') };
    const scenario = pickScenario(state.chat, request);
    const run = { request, vars, steps: scenario.steps, at: 0, sent: [], traceId: `fake-trace-${traces}`, timer: null };
    runs.set(convId, run);
    step(run);
  }

  function cancel(frame) {
    const targets = [...runs.values()].filter((run) => (frame.conv_id ? run.vars.conv_id === frame.conv_id : run.vars.topic_id === frame.topic_id));
    for (const run of targets) {
      clearTimeout(run.timer);
      emit(run, { type: 'done', finish: 'cancelled' });
    }
  }

  function steer(frame) {
    const { mode, reason } = state.chat.steer;
    if (mode === 'silent') return;
    const base = { conv_id: frame.conv_id, topic_id: frame.topic_id ?? '', steer_id: frame.steer_id };
    send({ ...base, type: 'chat.steer.accepted' });
    if (mode === 'accept') return;
    send(mode === 'return' ? { ...base, type: 'chat.steer.returned', reason } : { ...base, type: 'chat.steer.applied' });
  }

  return {
    handle(frame) {
      if (frame?.type === 'chat' || frame?.type === 'chat.resume') start(frame);
      else if (frame?.type === 'chat.cancel') cancel(frame);
      else if (frame?.type === 'chat.steer') steer(frame);
    },
    open() {
      for (const frame of state.chat.earlyFrames) send(frame);
    },
    stop() {
      for (const convId of [...runs.keys()]) finish(convId);
    },
  };
}
