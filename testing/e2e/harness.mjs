// Everything a browser test needs: the fake device, the built interface served as the desktop
// host serves it, Chromium, and pages that record every policy violation.
import { execFileSync } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startFakeDevice } from '@quillmar/fake-device';
import { buildForBrand } from './brandBuild.mjs';
import { launchBrowser } from './browser.mjs';
import { startStaticServer } from './static-server.mjs';

const repoRoot = fileURLToPath(new URL('../..', import.meta.url));
export const DIST_DIR = fileURLToPath(new URL('../../desktop/dist', import.meta.url));

// The interface's Home, hub and template-cover bases are build settings naming reserved hosts; the
// tests answer them from the fake, which serves each on its own paths.
const CLOUD_HOSTS = /^https:\/\/(home|hub|assets)\.quillmar\.invalid\//;

function ensureDist() {
  if (existsSync(`${DIST_DIR}/index.html`)) return;
  console.log('# desktop/dist missing: building the interface');
  execFileSync('npm', ['run', 'build', '-w', '@quillmar/ui'], { cwd: repoRoot, stdio: 'inherit' });
}

export async function waitFor(check, { timeout = 10000, interval = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

/** A `beforeLoad` that seeds local storage keys not set yet, so reloads keep what the page wrote. */
export const seedStorage = (entries) => ({ context }) =>
  context.addInitScript((seed) => {
    for (const [key, value] of Object.entries(seed)) if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
  }, entries);

export class Harness {
  /** `brands` lists other brand codes whose own builds `open({ brand })` serves. */
  static async start({ brands = [] } = {}) {
    ensureDist();
    const harness = new Harness();
    harness.fake = await startFakeDevice();
    harness.web = await startStaticServer(DIST_DIR);
    for (const code of brands) {
      const dir = buildForBrand(code);
      // the server reads every file when it starts, so the build's folder can go at once
      try {
        harness.brandWebs.set(code, await startStaticServer(dir));
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    }
    // a fake microphone that needs no permission prompt, for the recording screens
    harness.browser = await launchBrowser({ extraArgs: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'] });
    return harness;
  }

  constructor() {
    this.pages = [];
    this.brandWebs = new Map();
  }

  /** The server of the build for `brand` (the default build when none is named). */
  webFor(brand) {
    if (!brand) return this.web;
    const web = this.brandWebs.get(brand);
    if (!web) throw new Error(`no build for brand ${brand}: name it in the test's \`brand\``);
    return web;
  }

  /** A device session token of `device` (the harness's fake unless named), as a sign-in would have stored it. */
  async deviceToken(device = this.fake) {
    const reply = await fetch(`${device.url}/api/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ username: 'admin', password: 'secret' }),
    });
    return (await reply.json()).token;
  }

  /**
   * A fresh browser context and page. `session` seeds the stored device session; `clock` installs
   * Playwright's clock before the page loads; `query` is appended to the page's address (the entry
   * page unless `path` names another); `timezoneId` runs the page in that zone, `viewport` sizes it;
   * `brand` opens the build for that brand code; `device` signs the page in to another fake device
   * than the harness's.
   */
  async open({ device = this.fake, session = true, clock = false, query = '', path = '/index.html', beforeLoad, timezoneId, viewport = { width: 1280, height: 800 }, brand } = {}) {
    const web = this.webFor(brand);
    const context = await this.browser.newContext({ viewport, ...(timezoneId ? { timezoneId } : {}) });
    const violations = [];
    await context.exposeBinding('__e2eReportViolation', (_, violation) => violations.push(violation));
    await context.addInitScript(() => {
      document.addEventListener(
        'securitypolicyviolation',
        (e) => window.__e2eReportViolation({ directive: e.violatedDirective, blocked: e.blockedURI, sample: e.sample }),
        true,
      );
    });
    await context.route(CLOUD_HOSTS, async (route) => {
      const url = new URL(route.request().url());
      try {
        const response = await route.fetch({ url: `${this.fake.url}${url.pathname}${url.search}` });
        await route.fulfill({ response });
      } catch {
        // the test closed its page while the reply was in flight; a throw here would end the whole run
        await route.abort().catch(() => undefined);
      }
    });
    let token = '';
    if (session) {
      token = await this.deviceToken(device);
      await context.addInitScript(
        ({ token, base }) => {
          try {
            localStorage.setItem('agent.token', token);
            localStorage.setItem('device.apiBase', base);
          } catch {
            // frames without storage
          }
        },
        { token, base: device.url },
      );
    }
    const page = await context.newPage();
    page.on('console', (message) => {
      if (/Content Security Policy/i.test(message.text())) violations.push({ console: message.text() });
    });
    if (clock) await page.clock.install();
    if (beforeLoad) await beforeLoad({ context, page });
    const opened = { context, page, violations, token };
    this.pages.push(opened);
    await page.goto(`${web.url}${path}${query}`);
    return opened;
  }

  /** Usage events the page posted to the device, in order. */
  usageEvents() {
    return this.fake
      .requests()
      .filter((r) => r.method === 'POST' && r.path === '/api/events')
      .flatMap((r) => JSON.parse(r.body).events);
  }

  usageBodies() {
    return this.fake
      .requests()
      .filter((r) => r.method === 'POST' && r.path === '/api/events')
      .map((r) => r.body);
  }

  /** Closes this test's pages; returns the policy violations they saw. */
  async endTest() {
    const violations = this.pages.flatMap((p) => p.violations);
    await Promise.all(this.pages.map((p) => p.context.close()));
    this.pages = [];
    this.fake.reset();
    this.fake.live.setMode('normal');
    this.fake.live.connections.length = 0;
    this.fake.live.received.length = 0;
    return violations;
  }

  async stop() {
    await this.browser?.close();
    await this.web?.close();
    await Promise.all([...this.brandWebs.values()].map((web) => web.close()));
    await this.fake?.close();
  }
}
