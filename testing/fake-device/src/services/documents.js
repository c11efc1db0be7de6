// Documents (pages) with versions, kept in `state.documents` (see documentsData).
import { sendJson } from '../http-util.js';
import { boundaryOf, parseMultipart } from '../multipart.js';

export function documentsData(state) {
  return (state.documents ??= {
    pages: [],
    versions: {},
    meetings: [],
    segments: {},
    speakers: {},
    // every transcribe request: meeting id, start_ms, file name and byte size
    pieces: [],
    // 1-based numbers of transcribe requests that fail
    failPieces: [],
    nextId: 0,
  });
}

const nextId = (state, prefix) => `${prefix}-${++documentsData(state).nextId}`;

export function addPage(state, fields) {
  const page = { id: nextId(state, 'page'), title: '', content: '<p></p>', updated_at: new Date().toISOString(), vector_status: '', ...fields };
  documentsData(state).pages.push(page);
  return page;
}

export function addVersion(state, pageId, source, fields = {}) {
  const page = documentsData(state).pages.find((p) => p.id === pageId);
  const version = { id: nextId(state, 'ver'), created_at: new Date().toISOString(), source, title: page?.title, content: page?.content, ...fields };
  (documentsData(state).versions[pageId] ??= []).unshift(version);
  return version;
}

function withPage(handler) {
  return (ctx, id, ...rest) => {
    const page = documentsData(ctx.state).pages.find((p) => p.id === id);
    if (!page) return sendJson(ctx.res, 404, { error: 'page not found' });
    return handler(ctx, page, ...rest);
  };
}

function create(ctx) {
  const { title = '', content = '' } = ctx.json ?? {};
  sendJson(ctx.res, 200, addPage(ctx.state, { title, content }));
}

const update = withPage((ctx, page) => {
  const { title, content } = ctx.json ?? {};
  if (typeof title === 'string') page.title = title;
  if (typeof content === 'string') page.content = content;
  page.updated_at = new Date().toISOString();
  sendJson(ctx.res, 200, page);
});

function remove(ctx, id) {
  const data = documentsData(ctx.state);
  if (!data.pages.some((p) => p.id === id)) return sendJson(ctx.res, 404, { error: 'page not found' });
  data.pages = data.pages.filter((p) => p.id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

const versions = withPage((ctx, page) =>
  sendJson(ctx.res, 200, (documentsData(ctx.state).versions[page.id] ?? []).map(({ title, content, ...v }) => v)),
);

const snapshot = withPage((ctx, page) => sendJson(ctx.res, 200, addVersion(ctx.state, page.id, 'manual')));

const restore = withPage((ctx, page, versionId) => {
  const version = (documentsData(ctx.state).versions[page.id] ?? []).find((v) => v.id === versionId);
  if (!version) return sendJson(ctx.res, 404, { error: 'version not found' });
  Object.assign(page, { title: version.title, content: version.content, updated_at: new Date().toISOString() });
  addVersion(ctx.state, page.id, 'restore');
  sendJson(ctx.res, 200, page);
});

export function addMeeting(state, fields) {
  const meeting = { id: nextId(state, 'meeting'), title: '', status: 'draft', created_at: new Date().toISOString(), summary: '', ...fields };
  documentsData(state).meetings.push(meeting);
  return meeting;
}

function withMeeting(handler) {
  return (ctx, id, ...rest) => {
    const meeting = documentsData(ctx.state).meetings.find((m) => m.id === id);
    if (!meeting) return sendJson(ctx.res, 404, { error: 'meeting not found' });
    return handler(ctx, meeting, ...rest);
  };
}

const updateMeeting = withMeeting((ctx, meeting) => {
  const { title, status } = ctx.json ?? {};
  if (typeof title === 'string') meeting.title = title;
  if (typeof status === 'string') meeting.status = status;
  sendJson(ctx.res, 200, meeting);
});

function deleteMeeting(ctx, id) {
  const data = documentsData(ctx.state);
  if (!data.meetings.some((m) => m.id === id)) return sendJson(ctx.res, 404, { error: 'meeting not found' });
  data.meetings = data.meetings.filter((m) => m.id !== id);
  sendJson(ctx.res, 200, { ok: true });
}

// Each accepted piece becomes one segment; speakers alternate.
const transcribe = withMeeting((ctx, meeting) => {
  const data = documentsData(ctx.state);
  const boundary = boundaryOf(ctx.headers['content-type']);
  const parts = boundary ? parseMultipart(ctx.body, boundary) : [];
  const file = parts.find((p) => p.name === 'file');
  const startMs = parts.find((p) => p.name === 'start_ms')?.data.toString('utf8');
  data.pieces.push({ meetingId: meeting.id, start_ms: startMs === undefined ? undefined : Number(startMs), filename: file?.filename, size: file?.data.length ?? 0 });
  if (data.failPieces.includes(data.pieces.length)) return sendJson(ctx.res, 502, { error: { message: '转写服务繁忙' } });
  if (!file) return sendJson(ctx.res, 400, { error: 'file is required' });
  const list = (data.segments[meeting.id] ??= []);
  list.push({ id: nextId(ctx.state, 'seg'), speaker_key: `spk_${list.length % 2}`, text: `第 ${list.length + 1} 段发言（${startMs} ms 起）` });
  sendJson(ctx.res, 200, { ok: true, segments: list.length });
});

const setSpeaker = withMeeting((ctx, meeting, key) => {
  const name = ctx.json?.name;
  if (typeof name !== 'string' || !name) return sendJson(ctx.res, 400, { error: 'name is required' });
  const list = (documentsData(ctx.state).speakers[meeting.id] ??= []);
  const found = list.find((s) => s.speaker_key === key);
  if (found) found.name = name;
  else list.push({ speaker_key: key, name });
  sendJson(ctx.res, 200, { ok: true });
});

const summarize = withMeeting((ctx, meeting) => {
  const count = (documentsData(ctx.state).segments[meeting.id] ?? []).length;
  meeting.summary = `概览：共 ${count} 段发言。\n待办：整理会议结论。`;
  sendJson(ctx.res, 200, meeting);
});

export const documentRoutes = [
  { method: 'GET', path: '/api/meetings', handler: (ctx) => sendJson(ctx.res, 200, documentsData(ctx.state).meetings) },
  { method: 'POST', path: '/api/meetings', handler: (ctx) => sendJson(ctx.res, 200, addMeeting(ctx.state, { title: ctx.json?.title ?? '' })) },
  { method: 'GET', path: /^\/api\/meetings\/([^/]+)$/, handler: withMeeting((ctx, meeting) => sendJson(ctx.res, 200, meeting)) },
  { method: 'PUT', path: /^\/api\/meetings\/([^/]+)$/, handler: updateMeeting },
  { method: 'DELETE', path: /^\/api\/meetings\/([^/]+)$/, handler: deleteMeeting },
  { method: 'GET', path: /^\/api\/meetings\/([^/]+)\/segments$/, handler: withMeeting((ctx, m) => sendJson(ctx.res, 200, documentsData(ctx.state).segments[m.id] ?? [])) },
  { method: 'GET', path: /^\/api\/meetings\/([^/]+)\/speakers$/, handler: withMeeting((ctx, m) => sendJson(ctx.res, 200, documentsData(ctx.state).speakers[m.id] ?? [])) },
  { method: 'PUT', path: /^\/api\/meetings\/([^/]+)\/speakers\/([^/]+)$/, handler: setSpeaker },
  { method: 'POST', path: /^\/api\/meetings\/([^/]+)\/summarize$/, handler: summarize },
  { method: 'POST', path: /^\/api\/meetings\/([^/]+)\/transcribe$/, handler: transcribe },
  { method: 'GET', path: '/api/pages', handler: (ctx) => sendJson(ctx.res, 200, documentsData(ctx.state).pages.map(({ content, ...p }) => p)) },
  { method: 'POST', path: '/api/pages', handler: create },
  { method: 'GET', path: /^\/api\/pages\/([^/]+)$/, handler: withPage((ctx, page) => sendJson(ctx.res, 200, page)) },
  { method: 'PUT', path: /^\/api\/pages\/([^/]+)$/, handler: update },
  { method: 'DELETE', path: /^\/api\/pages\/([^/]+)$/, handler: remove },
  { method: 'GET', path: /^\/api\/pages\/([^/]+)\/versions$/, handler: versions },
  { method: 'POST', path: /^\/api\/pages\/([^/]+)\/versions$/, handler: snapshot },
  { method: 'POST', path: /^\/api\/pages\/([^/]+)\/restore\/([^/]+)$/, handler: restore },
];
