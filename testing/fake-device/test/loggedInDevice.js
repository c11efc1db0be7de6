// The set-up the route tests share: one fake device per file, reset and logged in as admin before each test.
import { after, before, beforeEach } from 'node:test';
import { startFakeDevice } from '../src/index.js';

/** Registers the file's hooks; `ready(fake, token)` hands each test the reset device and a fresh login. */
export function useLoggedInDevice(ready) {
  let fake;
  before(async () => {
    fake = await startFakeDevice();
  });
  beforeEach(async () => {
    fake.reset();
    const reply = await fetch(`${fake.url}/api/auth/login`, { method: 'POST', body: JSON.stringify({ username: 'admin', password: 'secret' }) });
    ready(fake, (await reply.json()).token);
  });
  after(() => fake.close());
}
