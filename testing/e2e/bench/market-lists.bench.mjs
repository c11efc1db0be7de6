// Market-area list figures, printed rather than asserted: 10,000 skills, agents and developer projects
// served by the fake. For each list: rows in the page (the lists are virtualised) and the time from a
// keystroke in its search field to the filtered rows on screen, against clearing the filter (the
// unfiltered render) as the baseline.
// Run: node testing/e2e/bench/market-lists.bench.mjs
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { defaultDevData, marketApps } from '@quillmar/fake-device/services/home-market.js';
import { Harness } from '../harness.mjs';

const COUNT = 10_000;
const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Types into the field and waits, frame by frame, until the first row holds the expected text. */
function timeFilter(page, field, row, text, expected) {
  return page.evaluate(
    ({ field, row, text, expected }) =>
      new Promise((resolve) => {
        const input = document.querySelector(field);
        const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        const t0 = performance.now();
        setter.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
        const check = () => {
          const rows = document.querySelectorAll(row);
          if (rows.length > 0 && rows[0].textContent.includes(expected)) resolve(performance.now() - t0);
          else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
    { field, row, text, expected },
  );
}

async function measure(page, name, { field, row, needle, hit, first }) {
  await page.locator(row).first().waitFor();
  const rendered = await page.locator(row).count();
  const filtered = [];
  const cleared = [];
  for (let run = 0; run < RUNS; run++) {
    filtered.push(await timeFilter(page, field, row, needle, hit));
    cleared.push(await timeFilter(page, field, row, '', first));
  }
  console.log(`${name}: ${COUNT} items, ${rendered} rows in the page; filter median ${median(filtered).toFixed(1)} ms (max ${Math.max(...filtered).toFixed(1)} ms), unfiltered render median ${median(cleared).toFixed(1)} ms`);
}

const h = await Harness.start();
try {
  const agents = Array.from({ length: COUNT }, (_, i) => ({ id: `agent-${i}`, name: `员工 ${String(i).padStart(5, '0')}`, description: `第 ${i} 位` }));
  h.fake.state.ui = { ...defaultUiData(), agents: [defaultUiData().agents[1], ...agents] };
  h.fake.state.appsArea = {
    ...defaultAppsData(),
    skills: Array.from({ length: COUNT }, (_, i) => ({ id: `prompt:skill-${i}`, title: `技能 ${String(i).padStart(5, '0')}`, category: 'ecosystem' })),
  };
  h.fake.state.homeMarket = {
    apps: marketApps(3),
    installs: [],
    dev: { ...defaultDevData(), items: Array.from({ length: COUNT }, (_, i) => ({ id: i + 1, kind: 'skill', identifier: `p-${i}`, name: `项目 ${String(i).padStart(5, '0')}`, status: i % 5 })) },
  };
  const { page } = await h.open({ viewport: { width: 1280, height: 880 } });
  await page.locator('[data-testid="main-layout"]').waitFor();

  await page.locator('[data-nav="agents"]').click();
  await measure(page, 'my team', { field: '[data-testid="my-team"] input', row: '[data-testid="employee-card"]', needle: '员工 09999', hit: '员工 09999', first: '图片设计师' });

  const card = page.locator('[data-testid="employee-card"][data-id="image-designer"]');
  await card.getByRole('button', { name: '更多' }).click();
  await page.getByRole('menuitem', { name: '助理管理' }).click();
  await measure(page, 'skill manager', { field: '[data-testid="skill-manager"] input[placeholder="搜索"]', row: '[data-testid="skill-row"]', needle: '09999', hit: '技能 09999', first: '技能 00000' });
  await page.keyboard.press('Escape');

  await page.locator('[data-nav="community"]').click();
  await page.locator('[data-community-view="developer"]').click();
  await page.getByRole('tab', { name: '我的项目' }).click();
  await measure(page, 'developer projects', { field: 'input[aria-label="搜索项目"]', row: '[data-testid="dev-project"]', needle: '项目 09999', hit: '项目 09999', first: '项目 00000' });
} finally {
  await h.stop();
}
