// The market specs' common steps: the seeded developer centre, the way to its pages and the project
// wizard, request filters, and a picture drawn in the page for the cropper.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultDevData, marketApps } from '@quillmar/fake-device/services/home-market.js';

export const visible = (locator) => locator.first().waitFor({ state: 'visible', timeout: 10000 });

/** Requests the fake device saw with this method and path. */
export const requests = (h, method, path) => h.fake.requests().filter((r) => r.method === method && r.path === path);

/** The parsed bodies of those requests. */
export const bodies = (h, method, path) => requests(h, method, path).map((r) => JSON.parse(r.body));

/** Seeds the default ui data and a Home market of three apps; `dev` changes its developer data. */
export function useDev(h, dev = {}) {
  h.fake.state.ui = defaultUiData();
  h.fake.state.homeMarket = { apps: marketApps(3), installs: [], dev: { ...defaultDevData(), ...dev } };
}

/** Follows the sidebar entry `nav` once the layout is up. */
export async function openNav(page, nav) {
  await visible(page.locator('[data-testid="main-layout"]'));
  await page.locator(`[data-nav="${nav}"]`).click();
}

export async function openCommunity(page, view) {
  await openNav(page, 'community');
  if (view) await page.locator(`[data-community-view="${view}"]`).click();
}

/** The developer centre, on its tab `tab` when one is named. */
export async function openCentre(page, tab) {
  await openCommunity(page, 'developer');
  if (tab) await page.getByRole('tab', { name: tab }).click();
}

/** Opens the editor of the developer's project `id`. */
export async function openProjectEditor(page, id) {
  await openCentre(page, '我的项目');
  await page.locator(`[data-testid="dev-project"][data-id="${id}"]`).getByRole('button', { name: '编辑' }).click();
}

/** Starts a new project in the wizard with the kind card whose label matches `kind`. */
export async function openWizard(page, kind) {
  await openCentre(page, '我的项目');
  await page.getByRole('button', { name: '新建项目' }).click();
  const wizard = page.locator('[data-testid="project-wizard"]');
  await wizard.getByRole('button', { name: kind }).click();
  return wizard;
}

/** A 300 × 150 PNG drawn in the page, base64 without its data-URL head. */
export const drawnPng = (page) =>
  page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 300;
    canvas.height = 150;
    const context = canvas.getContext('2d');
    context.fillStyle = '#0a6';
    context.fillRect(0, 0, 300, 150);
    return canvas.toDataURL('image/png').split(',')[1];
  });

export async function assertSquareJpeg(page, dataUrl) {
  assert.match(dataUrl, /^data:image\/jpeg;base64,/);
  const size = await page.evaluate(
    (src) =>
      new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
        image.src = src;
      }),
    dataUrl,
  );
  assert.deepEqual(size, [128, 128]);
}
