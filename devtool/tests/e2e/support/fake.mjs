// Starts the shared loopback fake for a test file, and finds a closed port.
import net from 'node:net';
import { after, before, beforeEach } from 'node:test';

import { startFakeDevice } from '@quillmar/fake-device';

// Registers hooks that start one fake for the file and reset it before each test.
export function useFake() {
  const holder = {};
  before(async () => {
    holder.fake = await startFakeDevice();
  });
  after(() => holder.fake.close());
  beforeEach(() => holder.fake.reset());
  return holder;
}

export async function closedPort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}
