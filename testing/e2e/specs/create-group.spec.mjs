// Group creation in Chromium: the dialog areas open through the UI store offers the six templates,
// makes one agent per kept member, a session titled after the template, merges the groups setting
// and opens the new group's chat.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';

const TEMPLATES = ['头脑风暴小组', '分析小队', '写作圈', '产品研发群组', '美食研发群组', '游戏厅'];
const EARLIER = { 'session-old': { members: ['image-designer'], moderator: { enabled: false, model: '' } } };

/** Calls an action of the UI store; the page has no hook of its own, so it is found in the mounted tree. */
function uiStoreAction(page, action, args) {
  return page.evaluate(([name, list]) => {
    const root = document.getElementById('root');
    const stack = [root[Object.keys(root).find((key) => key.startsWith('__reactContainer$'))]];
    while (stack.length > 0) {
      const fiber = stack.pop();
      for (let hook = fiber.memoizedState; hook && typeof hook === 'object' && 'next' in hook; hook = hook.next) {
        if (typeof hook.memoizedState?.[name] === 'function') return void hook.memoizedState[name](...list);
      }
      if (fiber.child) stack.push(fiber.child);
      if (fiber.sibling) stack.push(fiber.sibling);
    }
    throw new Error(`no store action ${name}`);
  }, [action, args]);
}

const posts = (h, path) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === path).map((r) => JSON.parse(r.body));
const settingPuts = (h) => h.fake.requests().filter((r) => r.method === 'PUT' && r.path === '/api/settings').map((r) => JSON.parse(r.body));

export const tests = [
  {
    name: 'create group: six templates, a member left out, an agent ticked, the groups setting merged and the group opened',
    async run(h) {
      const ui = defaultUiData();
      h.fake.state.ui = { ...ui, settings: { groups: EARLIER } };
      const { page } = await h.open();
      await page.locator('[data-testid="sidebar"]').waitFor({ state: 'visible', timeout: 10000 });
      await uiStoreAction(page, 'setCreateGroupOpen', [true]);
      const dialog = page.locator('[data-testid="create-group"]');
      await dialog.waitFor({ state: 'visible', timeout: 10000 });
      const templates = dialog.locator('[data-testid="group-template"] div.font-medium');
      await waitFor(async () => (await templates.count()) === 6, { what: 'six templates' });
      assert.deepEqual((await templates.allInnerTexts()).map((t) => t.replace(/^\S+\s/, '')), TEMPLATES);

      const create = dialog.getByRole('button', { name: '创建群组' });
      assert.equal(await create.isDisabled(), true);
      await dialog.locator('[data-testid="group-template"]:has-text("产品研发群组")').click();
      await dialog.getByRole('switch', { name: '移出 设计师' }).click();
      await dialog.locator('label:has-text("图片设计师") input[type="checkbox"]').check();
      await create.click();
      await dialog.waitFor({ state: 'detached', timeout: 10000 });

      const agents = posts(h, '/api/agents');
      assert.deepEqual(agents.map((a) => [a.name, a.avatar]), [['产品经理', '🧑💼'], ['全栈工程师', '🧑💻']]);
      assert.match(agents[0].system_prompt, /^你是产品经理/);
      const [session] = posts(h, '/api/sessions');
      assert.equal(session.title, '产品研发群组');
      const made = h.fake.state.ui.sessions.find((s) => s.title === '产品研发群组');
      const made_agents = h.fake.state.ui.agents.filter((a) => ['产品经理', '全栈工程师'].includes(a.name)).map((a) => a.id);
      const [put] = settingPuts(h);
      assert.equal(put.key, 'groups');
      assert.deepEqual(put.value[made.id].members, [...made_agents, 'image-designer']);
      assert.deepEqual(put.value['session-old'], EARLIER['session-old']);
      await page.locator('[data-testid="chat-screen"]').waitFor({ state: 'visible', timeout: 10000 });
    },
  },
];
