// Reads a multipart/form-data request as it arrives: only part headers and small text fields are
// kept; file bodies are counted, and kept only up to `keepLimit` bytes. Used for uploads, which
// may be far larger than memory should hold.

const CRLF = Buffer.from('\r\n');
const HEADER_END = Buffer.from('\r\n\r\n');

function partInfo(headerText) {
  const lines = headerText.split('\r\n');
  const disposition = lines.find((h) => /^content-disposition:/i.test(h)) ?? '';
  const type = lines.find((h) => /^content-type:/i.test(h));
  return {
    name: /name="([^"]*)"/.exec(disposition)?.[1] ?? '',
    filename: /filename="([^"]*)"/.exec(disposition)?.[1],
    contentType: type?.replace(/^content-type:\s*/i, ''),
  };
}

export function readMultipartStream(req, boundary, { keepLimit = 1 << 20 } = {}) {
  const opening = Buffer.from(`--${boundary}`);
  const separator = Buffer.concat([CRLF, opening]);
  const fields = {};
  const files = [];
  let pending = Buffer.alloc(0);
  let state = 'preamble';
  let part = null;

  const addData = (data) => {
    part.size += data.length;
    if (part.kept < keepLimit) {
      const slice = data.subarray(0, keepLimit - part.kept);
      part.chunks.push(slice);
      part.kept += slice.length;
    }
  };

  const closePart = () => {
    const data = Buffer.concat(part.chunks);
    if (part.filename === undefined) fields[part.name] = data.toString('utf8');
    else files.push({ name: part.name, filename: part.filename, contentType: part.contentType, size: part.size, data: part.size <= keepLimit ? data : null });
    part = null;
  };

  function advance() {
    for (;;) {
      if (state === 'preamble') {
        const at = pending.indexOf(opening);
        if (at < 0) return;
        pending = pending.subarray(at + opening.length);
        state = 'after-boundary';
      } else if (state === 'after-boundary') {
        if (pending.length < 2) return;
        if (pending.subarray(0, 2).toString() === '--') {
          state = 'done';
          return;
        }
        pending = pending.subarray(2);
        state = 'headers';
      } else if (state === 'headers') {
        const at = pending.indexOf(HEADER_END);
        if (at < 0) return;
        part = { ...partInfo(pending.subarray(0, at).toString('utf8')), size: 0, kept: 0, chunks: [] };
        pending = pending.subarray(at + HEADER_END.length);
        state = 'body';
      } else if (state === 'body') {
        const at = pending.indexOf(separator);
        if (at < 0) {
          // keep what could be the start of a separator split across chunks
          const safe = pending.length - separator.length;
          if (safe > 0) {
            addData(pending.subarray(0, safe));
            pending = Buffer.from(pending.subarray(safe));
          }
          return;
        }
        addData(pending.subarray(0, at));
        closePart();
        pending = pending.subarray(at + separator.length);
        state = 'after-boundary';
      } else return;
    }
  }

  return new Promise((resolve, reject) => {
    req.on('data', (chunk) => {
      pending = pending.length ? Buffer.concat([pending, chunk]) : chunk;
      advance();
    });
    req.on('end', () => resolve({ fields, files }));
    req.on('error', reject);
  });
}
