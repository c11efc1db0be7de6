// Speech and the chat endpoint as the voice assistant uses them: a scripted transcript, and a
// streamed completion whose JSON object is split across deltas and wrapped in prose.
import { boundaryOf, parseMultipart } from '../multipart.js';
import { sendJson } from '../http-util.js';

export function defaultVoiceData() {
  return {
    transcript: '打开社区页面',
    completion: '好的，我理解你的意思：{"mode":"navigate","tab":"files"} 希望这样可以。',
    uploads: [],
  };
}

export const voiceData = (state) => (state.voiceArea ??= defaultVoiceData());

function transcribe(ctx) {
  const boundary = boundaryOf(ctx.headers['content-type']);
  const parts = boundary ? parseMultipart(ctx.body, boundary) : [];
  const field = (name) => parts.find((part) => part.name === name);
  const file = field('file');
  voiceData(ctx.state).uploads.push({
    filename: file?.filename,
    bytes: file?.data.length ?? 0,
    model: field('model')?.data.toString('utf8'),
    duration: field('duration_seconds')?.data.toString('utf8'),
  });
  sendJson(ctx.res, 200, { text: voiceData(ctx.state).transcript });
}

function completion(ctx) {
  const text = voiceData(ctx.state).completion;
  ctx.res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
  const third = Math.ceil(text.length / 3);
  for (let i = 0; i < text.length; i += third) {
    ctx.res.write(`data: ${JSON.stringify({ choices: [{ delta: { content: text.slice(i, i + third) } }] })}\n\n`);
  }
  ctx.res.end('data: [DONE]\n\n');
}

export const voiceRoutes = [
  { method: 'POST', path: '/api/audio/transcriptions', handler: transcribe },
  { method: 'POST', path: '/api/chat/completions', handler: completion },
];
