// The real pollux on a throw-away home against a device, and a signed-in session on it, for the
// web interface's tests in the real program.
import { rmSync } from 'node:fs';
import { startFakeDevice } from '@quillmar/fake-device';
import { privateHome, startPollux } from './webdriver.mjs';

export const MAIN_LAYOUT_SHOWN = 'return !!document.querySelector("[data-testid=main-layout] [data-testid=sidebar]");';
const TITLE_BAR_SHOWN = 'return !!document.querySelector("[data-testid=title-bar]");';

async function poll(check, what, timeout, shown) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) {
      const seen = shown ? `; the page shows: ${await shown()}` : '';
      throw new Error(`timed out waiting for ${what}${seen}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Polls `check` until it gives something truthy and returns that.
export function until(check, what, timeout = 20000) {
  return poll(check, what, timeout);
}

// Runs `script` in the page until it returns something truthy; a time-out tells what the page shows.
export function untilInPage(driver, script, what, { args = [], timeout = 20000 } = {}) {
  const shown = () => driver.execute('return document.body ? document.body.innerText.slice(0, 300) : "";').catch(() => '');
  return poll(() => driver.execute(script, args), what, timeout, shown);
}

const fakeDevice = async ({ env }) => {
  const fake = await startFakeDevice();
  return { device: fake, env, close: () => fake.close() };
};

// Starts a private home, a device and pollux on them; `stop` ends whatever has started, also when
// starting fails part way. `startDevice({ home, env })` gives { device, env, close } and defaults to
// the fake device with the home's environment.
export async function startStage(binary, homePrefix, startDevice = fakeDevice) {
  const { home, env } = privateHome(homePrefix);
  let device, driver;
  const stop = async () => {
    await driver?.stop();
    await device?.close();
    rmSync(home, { recursive: true, force: true });
  };
  try {
    device = await startDevice({ home, env });
    driver = await startPollux(binary, device.env);
  } catch (error) {
    await stop();
    throw error;
  }
  return { driver, device: device.device, home, stop };
}

// Stores the cached brand and, when given, a session in the app's storage, then reloads the page.
export function storeAndReload(driver, session) {
  return driver.execute(
    `localStorage.setItem('oem.manifest::quillmar', JSON.stringify({ code: 'quillmar', name: 'Quillmar AI' }));
     if (arguments[0]) {
       localStorage.setItem('agent.token', arguments[0].token);
       localStorage.setItem('device.apiBase', arguments[0].apiBase);
     }
     setTimeout(function () { location.reload(); }, 0);`,
    [session ?? null],
  );
}

async function deviceToken(fake) {
  const reply = await fetch(`${fake.url}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password: 'secret' }),
  });
  return (await reply.json()).token;
}

// Signs in to the fake device and reloads into the main layout with that session. The session goes
// into the app's own storage, so the entry page must have loaded first.
export async function signIn(driver, fake) {
  const token = await deviceToken(fake);
  await untilInPage(driver, TITLE_BAR_SHOWN, 'the entry page');
  await storeAndReload(driver, { token, apiBase: fake.url });
  await untilInPage(driver, MAIN_LAYOUT_SHOWN, 'the main layout', { timeout: 30000 });
}
