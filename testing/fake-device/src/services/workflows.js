// Device workflow runs: a POST records the steps, and every GET of a run advances it by one step.
// Tests script failures (`failSteps`: step id → error text), make POSTs fail (`failCreate`), refuse
// runs whose step prompts hold a word (`failingPrompts`), refuse stops with an error text (`failStop`)
// and read the recorded steps from `state.workflowRuns.runs`.
import { sendJson } from '../http-util.js';
import { addFile } from './files.js';
import { MP4, PNG } from './mediaFixtures.js';

export function workflowData(state) {
  return (state.workflowRuns ??= { runs: [], nextId: 0, failCreate: false, failSteps: {}, failingPrompts: [] });
}

const VIDEO_STEPS = new Set(['video']);
const publicRun = ({ steps, stopRequested, ...run }) => run;

function create(ctx) {
  const data = workflowData(ctx.state);
  const { project_id: projectId, steps } = ctx.json ?? {};
  if (data.failCreate) return sendJson(ctx.res, 500, { error: 'workflow runs unsupported' });
  if (typeof projectId !== 'string' || !Array.isArray(steps) || steps.length === 0) return sendJson(ctx.res, 400, { error: 'project_id and steps are required' });
  const refused = data.failingPrompts.find((word) => steps.some((step) => String(step?.prompt ?? '').includes(word)));
  if (refused) return sendJson(ctx.res, 400, { error: `prompt refused: ${refused}` });
  const run = {
    id: `run-${++data.nextId}`,
    project_id: projectId,
    status: 'running',
    created_at: new Date().toISOString(),
    steps,
    results: steps.map((step) => ({ id: String(step.id), status: 'pending', node_id: step.node_id ?? null, outputs: [], error: '' })),
  };
  data.runs.push(run);
  sendJson(ctx.res, 200, { id: run.id });
}

/** The output of one step: a stored MP4 for video and merge steps, else a PNG. */
function outputOf(ctx, step) {
  const video = VIDEO_STEPS.has(step.type) || typeof step.name === 'string';
  const file = addFile(ctx.state, video ? { name: 'out.mp4', mime: 'video/mp4', size: MP4.length, content: MP4 } : { name: 'out.png', mime: 'image/png', size: PNG.length, content: PNG });
  return `file:${file.id}`;
}

function advance(ctx, run) {
  if (run.status !== 'running') return;
  const data = workflowData(ctx.state);
  const next = run.results.find((r) => r.status === 'pending' || r.status === 'running');
  const skipRest = () => run.results.forEach((r) => r.status === 'pending' && (r.status = 'skipped'));
  if (run.stopRequested) {
    skipRest();
    run.status = 'stopped';
    return;
  }
  if (!next) {
    run.status = 'success';
    return;
  }
  const step = run.steps.find((s) => String(s.id) === next.id);
  const error = data.failSteps[next.id];
  if (error) {
    next.status = 'error';
    next.error = error;
    skipRest();
    run.status = 'error';
    return;
  }
  next.status = 'success';
  next.outputs = [outputOf(ctx, step)];
  if (!run.results.some((r) => r.status === 'pending')) run.status = 'success';
}

function withRun(handler) {
  return (ctx, id) => {
    const run = workflowData(ctx.state).runs.find((r) => r.id === id);
    if (!run) return sendJson(ctx.res, 404, { error: 'run not found' });
    return handler(ctx, run);
  };
}

const one = withRun((ctx, run) => {
  advance(ctx, run);
  sendJson(ctx.res, 200, publicRun(run));
});

const stop = withRun((ctx, run) => {
  const refusal = workflowData(ctx.state).failStop;
  if (refusal) return sendJson(ctx.res, 500, { error: refusal });
  run.stopRequested = true;
  sendJson(ctx.res, 200, { ok: true });
});

function list(ctx) {
  const projectId = ctx.query?.get('project_id');
  const runs = workflowData(ctx.state).runs.filter((r) => !projectId || r.project_id === projectId);
  sendJson(ctx.res, 200, [...runs].reverse().map(publicRun));
}

export const workflowRoutes = [
  { method: 'POST', path: '/api/workflow-runs', handler: create },
  { method: 'GET', path: '/api/workflow-runs', handler: list },
  { method: 'GET', path: /^\/api\/workflow-runs\/([^/]+)$/, handler: one },
  { method: 'POST', path: /^\/api\/workflow-runs\/([^/]+)\/stop$/, handler: stop },
];
