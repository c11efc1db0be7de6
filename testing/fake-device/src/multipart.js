// Parses a multipart/form-data body into its parts, keeping each part's raw header lines.

export function boundaryOf(contentType = '') {
  const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType);
  return m ? m[1] ?? m[2] : null;
}

export function parseMultipart(body, boundary) {
  const delimiter = Buffer.from(`--${boundary}`);
  const parts = [];
  let pos = body.indexOf(delimiter);
  while (pos >= 0) {
    pos += delimiter.length;
    if (body.subarray(pos, pos + 2).toString() === '--') break;
    pos += 2; // CRLF after the delimiter
    const headerEnd = body.indexOf('\r\n\r\n', pos);
    if (headerEnd < 0) break;
    const rawHeaders = body.subarray(pos, headerEnd).toString('utf8').split('\r\n');
    const next = body.indexOf(Buffer.concat([Buffer.from('\r\n'), delimiter]), headerEnd + 4);
    if (next < 0) break;
    const data = body.subarray(headerEnd + 4, next);
    const disposition = rawHeaders.find((h) => /^content-disposition:/i.test(h)) ?? '';
    const contentType = rawHeaders.find((h) => /^content-type:/i.test(h));
    parts.push({
      rawHeaders,
      name: /name="([^"]*)"/.exec(disposition)?.[1] ?? '',
      filename: /filename="([^"]*)"/.exec(disposition)?.[1],
      contentType: contentType?.replace(/^content-type:\s*/i, ''),
      data,
    });
    pos = next + 2;
  }
  return parts;
}
