// Writes a saved session into a HOME and makes the fake accept its token.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { tempDir } from './qm.mjs';

export async function sessionHome(fake, { device = fake.url, token = 'tok-1', mcToken = '' } = {}) {
  const home = await tempDir();
  fake.state.tokens.device.add(token);
  if (mcToken) fake.state.tokens.hub.add(mcToken);
  await mkdir(path.join(home, '.quillmar'), { mode: 0o700 });
  const cfg = { device, token, ...(mcToken ? { mc_token: mcToken } : {}), user: 'admin' };
  await writeFile(path.join(home, '.quillmar', 'config.json'), JSON.stringify(cfg), { mode: 0o600 });
  return home;
}
