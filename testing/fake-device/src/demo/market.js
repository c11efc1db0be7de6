// Demo content of the market area: community items of every kind, installed skills and MCP services,
// agents with descriptions for the team page, and a certified developer with projects and earnings.
import { defaultAppsData } from '../services/apps.js';
import { communityItems, defaultDevData, marketApps } from '../services/home-market.js';
import { defaultMcpData } from '../services/settings.js';
import { defaultUiData } from '../services/ui.js';

export function seed(state) {
  state.ui ??= defaultUiData();
  for (const [id, description] of [
    ['boss', '统筹团队，召集会议并分派任务'],
    ['image-designer', '海报、插画与产品图设计'],
  ]) {
    const agent = state.ui.agents.find((entry) => entry.id === id);
    if (agent) agent.description ??= description;
  }
  state.appsArea ??= defaultAppsData();
  state.appsArea.skills.push(
    { id: 'meeting-orchestration', title: '会议编排', category: 'ecosystem', description: '召集多位数字员工协作' },
    { id: 'web-search', title: '联网搜索', category: 'search', description: '检索网页并给出来源' },
  );
  state.mcp ??= defaultMcpData();
  state.homeMarket ??= { apps: marketApps(), installs: [] };
  state.homeMarket.items ??= communityItems();
  state.homeMarket.dev ??= defaultDevData();
}
