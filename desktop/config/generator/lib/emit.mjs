// Writes the table as build sources: the blob, an assembler file that embeds it in read-only
// data, and a small C++ include with the index. Files are rewritten only when they change, so
// an unchanged table recompiles nothing.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

export const BLOB_SYMBOL = 'pollux_config_assets_blob';

function writeIfChanged(file, content) {
  if (existsSync(file) && Buffer.compare(readFileSync(file), Buffer.from(content)) === 0) return;
  writeFileSync(file, content);
}

// A C++ string literal; octal escapes outside printable ASCII cannot run into the next character.
export function cppString(text) {
  const bytes = Buffer.from(text, 'utf8');
  let out = '';
  for (const b of bytes) {
    if (b === 0x22 || b === 0x5c) out += `\\${String.fromCharCode(b)}`;
    else if (b >= 0x20 && b < 0x7f && b !== 0x3f) out += String.fromCharCode(b);
    else out += `\\${b.toString(8).padStart(3, '0')}`;
  }
  return `std::string_view{"${out}", ${bytes.length}}`;
}

function assemblerSource(blobFile) {
  const quoted = resolve(blobFile).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
  return [
    '// Generated: the asset blob in read-only data.',
    '  .section .rodata.pollux_config_assets,"a",@progbits',
    '  .balign 16',
    `  .globl ${BLOB_SYMBOL}`,
    `  .hidden ${BLOB_SYMBOL}`,
    `  .type ${BLOB_SYMBOL}, @object`,
    `${BLOB_SYMBOL}:`,
    `  .incbin "${quoted}"`,
    '  .byte 0',
    `  .size ${BLOB_SYMBOL}, . - ${BLOB_SYMBOL}`,
    '  .section .note.GNU-stack,"",@progbits',
    '',
  ].join('\n');
}

const arrayOf = (type, items, size = items.length) =>
  `std::array<${type}, ${size}>{{\n${items.map((item) => `    ${item},\n`).join('')}}}`;

function indexSource(table, icon) {
  const pageHashes = table.pages.flatMap((p) => p.hashes);
  let first = 0;
  const pages = table.pages.map((p) => {
    const item = `PageHashSlice{${cppString(p.path)}, ${first}, ${p.hashes.length}}`;
    first += p.hashes.length;
    return item;
  });
  const iconBytes = [];
  for (let i = 0; i < icon.length; i += 16) iconBytes.push([...icon.subarray(i, i + 16)].join(', '));
  return [
    '// Generated from the web interface build folder; do not edit.',
    `inline constexpr std::size_t kBlobSize = ${table.blob.length};`,
    `inline constexpr auto kEntries = ${arrayOf(
      'webhost::AssetEntry',
      table.entries.map((e) => `webhost::AssetEntry{${cppString(e.path)}, ${e.offset}, ${e.length}, ${cppString(e.mime)}}`),
    )};`,
    `inline constexpr auto kScriptHashes = ${arrayOf('std::string_view', table.scriptHashes.map(cppString))};`,
    `inline constexpr auto kPageHashList = ${arrayOf('std::string_view', pageHashes.map(cppString))};`,
    `inline constexpr auto kPageHashSlices = ${arrayOf('PageHashSlice', pages)};`,
    `inline constexpr auto kIconRgba = ${arrayOf('std::uint8_t', iconBytes, icon.length)};`,
    '',
  ].join('\n');
}

export function emitTable(outDir, table, icon) {
  mkdirSync(outDir, { recursive: true });
  const blobFile = join(outDir, 'assets.blob');
  writeIfChanged(blobFile, table.blob);
  writeIfChanged(join(outDir, 'assets_blob.S'), assemblerSource(blobFile));
  writeIfChanged(join(outDir, 'assets_index.inc'), indexSource(table, icon));
}
