// Project actions of the list: submit for review and delete, each with the project's revision.
import { api, markStale } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { errorText } from '../errorText';
import type { DevProject } from './developerRules';

const reloadProjects = () => markStale('market-dev-items');

export async function submitProject(project: DevProject): Promise<void> {
  try {
    const reply = await api.market.dev.submitItem(project.id, project.revision);
    if (!reply.success) await dialogs.alert('提交失败', reply.message);
  } catch (error) {
    await dialogs.alert('提交失败', errorText(error));
  }
  await reloadProjects();
}

export async function deleteProject(project: DevProject): Promise<void> {
  const sure = await dialogs.confirm('确定删除项目吗', { message: `确定删除项目名为【${project.name ?? ''}】吗？`, confirmLabel: '确定', cancelLabel: '取消', danger: true });
  if (!sure) return;
  try {
    const reply = await api.market.dev.deleteItem(project.id, project.revision);
    if (!reply.success) await dialogs.alert('删除失败', reply.message || '当前角色无权删除该项目。');
  } catch (error) {
    await dialogs.alert('删除失败', errorText(error) || '当前角色无权删除该项目。');
  }
  await reloadProjects();
}
