// The demo stack the run command starts: the loopback fake with its demo data set on the port
// pollux-demo was built against, and a profile folder of its own for the program, so the demo
// never touches the user's real sign-in and data.
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { DEMO_ACCOUNT, startFakeDevice } from '@quillmar/fake-device';

async function startFake(port) {
  try {
    return await startFakeDevice({ port, demo: true });
  } catch (error) {
    if (error.code === 'EADDRINUSE') {
      throw new Error(`port ${port} on 127.0.0.1 is taken (is a demo already running?)`);
    }
    throw error;
  }
}

// Starts the fake; `profile` is emptied and holds the program's XDG folders. Gives the fake, the
// account to sign in with and the environment to start the program with.
export async function startDemoStack({ port, profile, env = process.env }) {
  if (!Number.isInteger(port) || port <= 0 || port > 65535) throw new Error(`not a port: ${port}`);
  rmSync(profile, { recursive: true, force: true });
  const dirs = { XDG_DATA_HOME: 'data', XDG_CACHE_HOME: 'cache', XDG_CONFIG_HOME: 'config' };
  const programEnv = { ...env };
  for (const [name, dir] of Object.entries(dirs)) {
    programEnv[name] = path.join(profile, dir);
    mkdirSync(programEnv[name], { recursive: true });
  }
  const fake = await startFake(port);
  return { fake, account: DEMO_ACCOUNT, env: programEnv };
}
