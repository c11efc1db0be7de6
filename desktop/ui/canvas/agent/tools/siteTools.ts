// Site tools: the rest of the area as the agent reads and uses it. A failure throws; the turn sends
// its message back as the tool's error.
import type { CanvasRecord } from '../../documents/types';
import type { CanvasSnapshot } from '../../editor/state/editorStore';
import type { PromptSource } from '../../pages/promptSource';
import { generationStatus } from '../generationStatus';
import type { StudioTask } from '../studioCommands';
import { addAsset, listAssets, type AssetToolDeps } from './assetTools';
import { pageOf } from './paging';
import { argsOf, clamp, trimmedText, wholeNumber } from './schema';
import { generateInImageStudio, generateInVideoStudio, imageStudioConfig, videoStudioConfig, type StudioDeps } from './studioTools';

export interface SiteToolDeps extends StudioDeps, AssetToolDeps {
  canvases(): { hydrated: boolean; projects: readonly CanvasRecord[] };
  tasks(): readonly StudioTask[];
  prompts: PromptSource;
}

function listProjects(args: Record<string, unknown>, deps: SiteToolDeps) {
  const { hydrated, projects } = deps.canvases();
  if (!hydrated) throw new Error('画布还在加载中，请稍后重试');
  const keyword = trimmedText(args.keyword).toLowerCase();
  const found = keyword ? projects.filter((p) => p.title.toLowerCase().includes(keyword)) : projects;
  const paged = pageOf(found, args.page, args.pageSize);
  return {
    ...paged,
    items: paged.items.map((p) => ({ id: p.id, title: p.title, createdAt: p.createdAt, updatedAt: p.updatedAt, nodeCount: p.nodes.length, connectionCount: p.connections.length })),
    hint: '用 site_navigate 跳转 /canvas/{id} 打开对应画布',
  };
}

const MOST_PROMPT_TAGS = 60;

async function searchPrompts(args: Record<string, unknown>, deps: SiteToolDeps) {
  const page = Math.max(1, wholeNumber(args.page) ?? 1);
  const pageSize = clamp(wholeNumber(args.pageSize) || 20, 1, 50);
  const found = await deps.prompts({ keyword: trimmedText(args.keyword), tags: [], category: '全部', page });
  return {
    total: found.total,
    page,
    pageSize,
    categories: found.categories,
    tags: found.tags.slice(0, MOST_PROMPT_TAGS),
    items: found.items.slice(0, pageSize).map(({ id, title, prompt, category, tags, coverUrl, githubUrl }) => ({ id, title, prompt, category, tags, coverUrl, githubUrl })),
  };
}

type SiteTool = (args: Record<string, unknown>, deps: SiteToolDeps, snapshot: CanvasSnapshot | null) => unknown;

const TOOLS: Record<string, SiteTool> = {
  canvas_list_projects: listProjects,
  generation_get_status: (args, deps, snapshot) => generationStatus(args, snapshot, deps.tasks()),
  workbench_image_get_config: (_args, deps) => imageStudioConfig(deps.config()),
  workbench_image_generate: generateInImageStudio,
  workbench_video_get_config: (_args, deps) => videoStudioConfig(deps.config()),
  workbench_video_generate: generateInVideoStudio,
  prompts_search: searchPrompts,
  assets_list: listAssets,
  assets_add: addAsset,
};

/** Runs a site tool with the canvas snapshot taken when the turn began. */
export async function runSiteTool(name: string, args: unknown, deps: SiteToolDeps, snapshot: CanvasSnapshot | null): Promise<unknown> {
  const tool = TOOLS[name];
  if (!tool) throw new Error(`未知工具：${name}`);
  return tool(argsOf(args), deps, snapshot);
}
