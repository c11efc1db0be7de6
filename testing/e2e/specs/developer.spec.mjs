// The developer centre in Chromium against the fake Home market: its gate, the application, the
// project list's rules, messages and payouts.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { openCentre, requests as devCalls, useDev, visible } from '../marketKit.mjs';

export const tests = [
  {
    name: 'developer: pending, rejected with reason, 401 and failure gates',
    async run(h) {
      const cases = [
        [{ me: { status: 0 } }, ['认证申请审核中', '管理员通过后即可提交项目']],
        [{ me: { status: 2, reason: '资料不全' } }, ['上次申请被驳回：资料不全。可修改后重新提交。', '开发者认证']],
        [{ meStatus: 401 }, ['需要重新验证云端登录', '暂时无法读取开发者信息，请重新登录后重试。']],
        [{ meStatus: 503 }, ['开发者信息加载失败', '服务繁忙']],
      ];
      for (const [dev, texts] of cases) {
        useDev(h, dev);
        const { page } = await h.open();
        await openCentre(page);
        for (const text of texts) await visible(page.getByText(text, { exact: true }));
        await page.context().close();
      }
    },
  },
  {
    name: 'developer: the application checks its fields and shows a taken namespace under it',
    async run(h) {
      useDev(h, { me: null });
      const { page } = await h.open();
      await openCentre(page);
      const form = page.locator('[data-testid="developer-application"]');
      await visible(form);
      await form.getByRole('button', { name: '提交认证申请' }).click();
      await visible(form.getByText('请填写命名空间'));
      await visible(form.getByText('请填写显示名'));
      await form.locator('input[placeholder="例如acme"]').fill('acme1');
      await form.locator('input[placeholder="例如acme"]').blur();
      await visible(form.getByText('命名空间只能填写英文字母'));
      assert.equal(devCalls(h, 'POST', '/api/v1/market/dev/apply').length, 0);
      await form.locator('input[placeholder="例如acme"]').fill('taken');
      await form.locator('input[placeholder="例如Acme工作室"]').fill('工作室');
      await form.getByRole('button', { name: '提交认证申请' }).click();
      await visible(form.getByText('namespace 可能已被占用。'));
      await form.locator('input[placeholder="例如acme"]').fill('acme');
      await form.getByRole('button', { name: '企业' }).click();
      await form.getByRole('button', { name: '提交认证申请' }).click();
      await visible(page.getByText('认证申请审核中'));
      assert.deepEqual(JSON.parse(devCalls(h, 'POST', '/api/v1/market/dev/apply').at(-1).body), { namespace: 'acme', display_name: '工作室', bio: '', type: 'enterprise' });
    },
  },
  {
    name: 'developer: an observer without billing sees no earnings; an app at 0.0.0 cannot be submitted',
    async run(h) {
      useDev(h, {
        items: [
          { id: 7, kind: 'skill', identifier: 'shared', name: '共享技能', status: 0, my_role: 'observer', member_count: 3, permissions: { can_manage_billing: false, can_submit_review: false } },
          { id: 8, kind: 'app', identifier: 'shared-app', name: '共享应用', status: 0, latest_version: '0.0.0', my_role: 'owner', member_count: 1, permissions: { can_manage_billing: false } },
        ],
      });
      const { page } = await h.open();
      await openCentre(page);
      await visible(page.getByRole('tab', { name: '档案设置' }));
      assert.equal(await page.getByRole('tab', { name: '收益与提现' }).count(), 0);
      await page.getByRole('tab', { name: '我的项目' }).click();
      const app = page.locator('[data-testid="dev-project"][data-id="8"]');
      await visible(app.getByText('请先上传应用包'));
      const submit = app.getByRole('button', { name: '提交审核' });
      assert.equal(await submit.isDisabled(), true);
      assert.equal(await submit.getAttribute('title'), '请先编辑项目并上传应用包');
      await visible(page.locator('[data-testid="dev-project"][data-id="7"]').getByText('协作成员 2 人'));
      assert.equal(await page.locator('[data-testid="dev-project"][data-id="7"]').getByRole('button', { name: '提交审核' }).count(), 0);
    },
  },
  {
    name: 'developer: a payout of the whole balance goes out, balance + 1 is refused before any call',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      await openCentre(page);
      await page.getByRole('tab', { name: '收益与提现' }).click();
      await visible(page.getByText('周报助手'));
      await visible(page.getByText('12 次调用'));
      await page.getByRole('button', { name: '发起提现' }).click();
      const dialog = page.locator('[data-testid="payout-dialog"]');
      await dialog.locator('input').first().fill('101');
      await dialog.getByRole('button', { name: '确认提现' }).click();
      await visible(page.locator('[data-testid="dialog"]').getByText('请输入 1 ~ 100 之间的额度。'));
      assert.equal(devCalls(h, 'POST', '/api/v1/market/dev/payouts').length, 0);
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '确定' }).click();
      await dialog.locator('input').first().fill('100');
      await dialog.getByRole('button', { name: '确认提现' }).click();
      await visible(page.getByText('100 额度'));
      assert.deepEqual(JSON.parse(devCalls(h, 'POST', '/api/v1/market/dev/payouts')[0].body), { amount: 100, note: '' });
      assert.equal(await page.getByRole('button', { name: '发起提现' }).isDisabled(), true);
    },
  },
  {
    name: 'developer: the unread badge counts new reviews and opening the messages marks them read',
    async run(h) {
      useDev(h);
      const { page } = await h.open();
      await openCentre(page);
      await visible(page.getByTestId('developer-badge').getByText('1'));
      await page.getByRole('tab', { name: '消息' }).click();
      await visible(page.getByText('1 条未读'));
      await visible(page.getByText('「写作助手」'));
      await waitFor(() => devCalls(h, 'POST', '/api/v1/market/dev/notifications/read').length === 1, { what: 'marked read' });
    },
  },
];
