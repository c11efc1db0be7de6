// The exported file of a document: a small HTML page named after its title.

const escapeHtml = (text: string) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&#39;');

/** The page: doctype, UTF-8, the escaped title in <title> and <h1>, then the editor's own HTML. */
export function exportHtml(title: string, editorHtml: string): string {
  const shown = escapeHtml(title.trim() || '无标题');
  return `<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>${shown}</title>\n</head>\n<body>\n<h1>${shown}</h1>\n${editorHtml}\n</body>\n</html>\n`;
}

/** "<title>.html" with characters no file system takes removed; a blank stem becomes 无标题. */
export function exportFileName(title: string): string {
  const stem = title.replace(/[/\\:*?"<>|\u0000-\u001f\u007f]/g, '').trim();
  return `${stem || '无标题'}.html`;
}
