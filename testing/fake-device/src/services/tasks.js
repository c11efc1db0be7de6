// The device's tasks: a task tree, the month calendar, runs, dependencies and the operations,
// each operation recorded in `calls` for tests to read. Tests replace parts through `taskData(state)`.
import { sendJson } from '../http-util.js';

const job = (id, fields = {}) => ({ id, kind: 'job', status: 'backlog', name: id, input: '', agent_id: 'boss', sort_order: 0, queued_at: '2024-06-01T08:00:00Z', updated_at: '2024-06-10T08:00:00Z', ...fields });
const plan = (id, fields = {}) => job(id, { kind: 'plan', agent_id: '', ...fields });

const ASK = JSON.stringify({
  questions: [
    {
      header: '确认发布渠道',
      question: '这篇文章发到哪里？',
      options: [{ label: '公众号', value: 'wechat', recommended: true }, { label: '小红书' }],
      allow_other: true,
    },
  ],
});

function fixtureTasks() {
  return [
    plan('plan-launch', { name: '新品发布计划', status: 'running', queued_at: '2024-06-01T01:00:00Z' }),
    plan('day-1', { name: '第1天', parent_task_id: 'plan-launch', sort_order: 1, status: 'done' }),
    plan('day-2', { name: '第2天', parent_task_id: 'plan-launch', sort_order: 2, status: 'running' }),
    job('job-outline', { name: '写发布会大纲', parent_task_id: 'day-1', status: 'done', schedule_at: '2024-06-04T09:00', finished_at: '2024-06-04T02:30:00Z', result: '大纲已完成，2024-06-04 10:00 交付。' }),
    job('job-poster', { name: '设计海报', parent_task_id: 'day-2', status: 'running', schedule_at: '2024-06-05T09:00', started_at: '2024-06-05T01:00:00Z' }),
    job('job-article', {
      name: '撰写推文',
      parent_task_id: 'day-2',
      status: 'waiting',
      schedule_at: '2024-06-05T14:00',
      context_json: JSON.stringify({ waiting_question: ASK }),
    }),
    plan('plan-paused', { name: '客户回访', status: 'queued' }),
    job('job-call', { name: '电话回访', parent_task_id: 'plan-paused', status: 'running', paused: true, paused_from_status: 'running' }),
    plan('plan-pending', { name: '整理资料库', status: 'backlog' }),
    job('job-files', { name: '归档合同', parent_task_id: 'plan-pending' }),
    job('task-deps', { name: '季度复盘', status: 'backlog', queued_at: '2024-06-02T01:00:00Z', server_time_offset_minutes: 0 }),
    job('dep-a', { name: 'A 收集数据', parent_task_id: 'task-deps', queued_at: '2024-06-02T03:00:00Z' }),
    job('dep-b', { name: 'B 写报告', parent_task_id: 'task-deps', queued_at: '2024-06-02T01:00:00Z' }),
    job('dep-c', { name: 'C 做图表', parent_task_id: 'task-deps', queued_at: '2024-06-02T02:00:00Z' }),
    job('mutual-1', { name: '互为父级一', parent_task_id: 'mutual-2' }),
    job('mutual-2', { name: '互为父级二', parent_task_id: 'mutual-1' }),
  ];
}

const days = (planId, dates, status, clock = '09:00:00') =>
  dates.map((date) => ({ expected_execution_at: `${date}T${clock}`, parent_task_id: planId, status }));

function fixtureCalendar() {
  const overlapping = ['o1', 'o2', 'o3', 'o4'].map((id, index) => ({
    id,
    name: `重叠计划${index + 1}`,
    status: 'running',
    sub_plans: days(id, ['2024-06-11', '2024-06-12', '2024-06-13'], 'running'),
  }));
  return [
    {
      id: 'plan-launch',
      name: '新品发布计划',
      status: 'running',
      sub_plans: [
        { expected_execution_at: '2024-06-04T09:00:00', parent_task_id: 'day-1', status: 'done' },
        { expected_execution_at: '2024-06-05T09:00:00', parent_task_id: 'day-2', status: 'running' },
      ],
    },
    ...overlapping,
    { id: 'o5', name: '重叠计划5', status: 'queued', sub_plans: days('o5', ['2024-06-12', '2024-06-13'], 'queued') },
    { id: 'month-end', name: '跨月计划', status: 'queued', sub_plans: days('month-end', ['2024-06-29', '2024-06-30', '2024-07-01'], 'queued') },
    {
      id: 'early',
      name: '晨会',
      status: 'queued',
      sub_plans: [
        { expected_execution_at: '2024-06-03T07:15:00+08:00', parent_task_id: 'early', status: 'queued' },
        { expected_execution_at: '2024-06-03T07:15:00Z', parent_task_id: 'early-z', status: 'queued' },
      ],
    },
  ];
}

/** A conversation's plan over five days: day 1 done, day 2 under way, days 3 to 5 ahead. */
export function chatPlanTasks(topicId, queuedAt = '2026-12-10T01:00:00Z') {
  const day = (n, fields = {}) => plan(`cp-day-${n}`, { name: `第${n}天`, parent_task_id: 'cp-root', sort_order: n, queued_at: queuedAt, ...fields });
  const step = (id, parent, sort_order, fields) => job(id, { parent_task_id: parent, sort_order, queued_at: queuedAt, subagent: { name: '图片设计师' }, ...fields });
  return [
    plan('cp-root', { name: '周末活动计划', status: 'running', topic_id: topicId, queued_at: queuedAt }),
    day(1, { status: 'done' }),
    day(2, { status: 'running' }),
    day(3, { status: 'queued', schedule_at: '2026-12-20T01:30:00Z' }),
    day(4, { status: 'queued' }),
    day(5, { status: 'queued' }),
    step('cp-a1', 'cp-day-1', 1, { name: '整理素材', status: 'done', result: '素材见 file:f-a file:f-b' }),
    step('cp-b1', 'cp-day-2', 1, { name: '出活动海报', status: 'done_warn' }),
    step('cp-b2', 'cp-day-2', 2, { name: '写推文', status: 'running', context_json: JSON.stringify({ subtask_auto_retry_count: 2 }) }),
    step('cp-b3', 'cp-day-2', 3, { name: '确认发布渠道', status: 'waiting', context_json: JSON.stringify({ waiting_question: ASK }) }),
    step('cp-b4', 'cp-day-2', 4, { name: '生成短视频', status: 'failed', error_msg: '余额不足，生成失败' }),
    step('cp-b5', 'cp-day-2', 5, { name: '排期发布', status: 'queued' }),
    step('cp-c1', 'cp-day-3', 1, { name: '复盘数据', status: 'queued' }),
    step('cp-e1', 'cp-day-5', 1, { name: '总结报告', status: 'queued' }),
  ];
}

export function defaultTaskData() {
  return {
    tasks: fixtureTasks(),
    calendar: fixtureCalendar(),
    runs: {
      'task-deps': [{ id: 'r0', seq: 1, status: 'done_warn', started_at: '2024-06-02 03:00:00', finished_at: '2024-06-02 03:20:00', handoff: '已汇总' }],
      'job-outline': [{ id: 'r1', seq: 1, status: 'done', started_at: '2024-06-04T01:00:00Z', finished_at: '2024-06-04T02:30:00Z', handoff: '大纲见 file:f1' }],
    },
    deps: { 'dep-c': ['dep-a'], 'dep-b': ['dep-c'] },
    resumeMessage: '',
    calls: [],
    nextId: 1,
  };
}

export const taskData = (state) => (state.taskArea ??= defaultTaskData());

const data = (ctx) => taskData(ctx.state);
const ok = (ctx, value = { ok: true }) => sendJson(ctx.res, 200, value);
const record = (ctx, name, id, body) => data(ctx).calls.push({ name, id, body });

function listTasks(ctx) {
  const parent = ctx.query.get('parent_id') ?? '';
  const limit = Number(ctx.query.get('limit') || 0) || Infinity;
  const list = data(ctx).tasks.filter((task) => (parent === 'ROOT' || !parent ? !task.parent_task_id : task.parent_task_id === parent));
  ok(ctx, list.slice(0, limit));
}

function calendar(ctx) {
  const month = ctx.query.get('month') ?? '';
  const plans = data(ctx).calendar.filter((plan) => plan.sub_plans.some((sub) => sub.expected_execution_at.startsWith(month)));
  ok(ctx, { plans });
}

function find(ctx, id) {
  const task = data(ctx).tasks.find((entry) => entry.id === id);
  if (!task) sendJson(ctx.res, 404, { error: 'task not found' });
  return task;
}

function getTask(ctx, id) {
  const task = find(ctx, id);
  if (task) ok(ctx, task);
}

function updateTask(ctx, id) {
  const task = find(ctx, id);
  if (!task) return;
  record(ctx, 'update', id, ctx.json);
  Object.assign(task, ctx.json);
  ok(ctx, task);
}

function createTask(ctx) {
  const body = ctx.json ?? {};
  record(ctx, 'create', '', body);
  const store = data(ctx);
  const task = job(`new-${store.nextId++}`, { name: body.input, input: body.input, parent_task_id: body.parent_id ?? '', agent_id: body.agent_id ?? '' });
  store.tasks.push(task);
  ok(ctx, task);
}

const below = (store, id) => {
  const ids = new Set([id]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const task of store.tasks) {
      if (!task.parent_task_id || !ids.has(task.parent_task_id) || ids.has(task.id)) continue;
      ids.add(task.id);
      grew = true;
    }
  }
  return store.tasks.filter((task) => ids.has(task.id));
};

// operations change the tree the way the device would, so screens see their effect
const EFFECTS = {
  'pause-tree': (store, task) => below(store, task.id).forEach((t) => (t.paused = true)),
  'resume-tree': (store, task) => below(store, task.id).forEach((t) => delete t.paused),
  retry: (_store, task) => Object.assign(task, { status: 'queued', error_msg: '' }),
  resume: (_store, task) => Object.assign(task, { status: 'running' }),
};

const operation = (name) => (ctx, id) => {
  const task = find(ctx, id);
  if (!task) return;
  record(ctx, name, id, ctx.json);
  if (data(ctx).failOperations) return sendJson(ctx.res, 500, { error: { message: '操作没有成功' } });
  EFFECTS[name]?.(data(ctx), task);
  if (name === 'resume-tree') return ok(ctx, { message: data(ctx).resumeMessage });
  ok(ctx);
};

function batchDelete(ctx) {
  const ids = Array.isArray(ctx.json?.ids) ? ctx.json.ids : [];
  record(ctx, 'batch-delete', '', { ids });
  const store = data(ctx);
  const gone = new Set(ids.filter((id) => store.tasks.some((task) => task.id === id)));
  let grew = true;
  while (grew) {
    grew = false;
    for (const task of store.tasks) {
      if (!gone.has(task.id) && gone.has(task.parent_task_id)) (gone.add(task.id), (grew = true));
    }
  }
  store.tasks = store.tasks.filter((task) => !gone.has(task.id));
  ok(ctx, { ids: ids.filter((id) => gone.has(id)) });
}

function deps(ctx, id) {
  const store = data(ctx);
  const upstream = store.deps[id] ?? [];
  const downstream = Object.entries(store.deps)
    .filter(([, ups]) => ups.includes(id))
    .map(([down]) => down);
  ok(ctx, { upstream, downstream });
}

function addDep(ctx, id) {
  const store = data(ctx);
  record(ctx, 'add-dep', id, ctx.json);
  const upstream = ctx.json?.depends_on;
  if (typeof upstream !== 'string' || !upstream) return sendJson(ctx.res, 400, { error: 'depends_on required' });
  store.deps[id] = [...new Set([...(store.deps[id] ?? []), upstream])];
  ok(ctx);
}

function removeDep(ctx, id, upstream) {
  const store = data(ctx);
  record(ctx, 'remove-dep', id, { upstream });
  store.deps[id] = (store.deps[id] ?? []).filter((entry) => entry !== upstream);
  ok(ctx);
}

// fixed names come before the id pattern
export const taskRoutes = [
  { method: 'GET', path: '/api/tasks', handler: listTasks },
  { method: 'POST', path: '/api/tasks', handler: createTask },
  { method: 'GET', path: '/api/tasks/calendar', handler: calendar },
  { method: 'POST', path: '/api/tasks/batch-delete', handler: batchDelete },
  { method: 'GET', path: /^\/api\/tasks\/([^/]+)$/, handler: getTask },
  { method: 'PUT', path: /^\/api\/tasks\/([^/]+)$/, handler: updateTask },
  { method: 'GET', path: /^\/api\/tasks\/([^/]+)\/runs$/, handler: (ctx, id) => ok(ctx, data(ctx).runs[id] ?? []) },
  { method: 'GET', path: /^\/api\/tasks\/([^/]+)\/deps$/, handler: deps },
  { method: 'POST', path: /^\/api\/tasks\/([^/]+)\/deps$/, handler: addDep },
  { method: 'DELETE', path: /^\/api\/tasks\/([^/]+)\/deps\/([^/]+)$/, handler: removeDep },
  ...['run', 'cancel', 'pause-tree', 'resume-tree', 'retry', 'resume'].map((name) => ({
    method: 'POST',
    path: new RegExp(`^/api/tasks/([^/]+)/${name}$`),
    handler: operation(name),
  })),
];
