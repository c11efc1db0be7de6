// The files of a build folder as table paths ("/assets/x.js"), in ascending byte order.
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

export function compareBytes(a, b) {
  return Buffer.compare(Buffer.from(a, 'utf8'), Buffer.from(b, 'utf8'));
}

export function listFiles(root) {
  const paths = [];
  const walk = (dir, prefix) => {
    for (const name of readdirSync(dir)) {
      const full = join(dir, name);
      const path = `${prefix}/${name}`;
      if (statSync(full).isDirectory()) walk(full, path);
      else paths.push({ path, file: full });
    }
  };
  walk(root, '');
  return paths.sort((a, b) => compareBytes(a.path, b.path));
}

// The framework answers its own bridge under these paths; a file there could never be served.
export function findReservedPaths(paths, reservedPrefix) {
  const bare = reservedPrefix.replace(/\/+$/, '');
  return paths.filter((p) => p === bare || p.startsWith(`${bare}/`));
}
