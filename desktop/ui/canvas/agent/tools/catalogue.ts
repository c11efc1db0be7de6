// What the page offers the device's agent: the canvas tools, then the site tools, in this order.
import type { ToolDefinition } from '../agentTurn';
import { bool, num, params, records, str, strings } from './schema';

const X = num('画布 X 坐标(可选)');
const Y = num('画布 Y 坐标(可选)');

const OPS_GUIDE =
  '操作类型:add_node(id, nodeType 为 "text"/"image"/"video"/"config", title, x, y, metadata.composerContent);' +
  'connect_nodes(fromNodeId, toNodeId);update_node(id, metadata);delete_node(id 或 ids);' +
  'run_generation(nodeId, mode 为 "image"/"video", prompt)。已有节点的 id 见上下文里的画布快照。';

const NOT_FOR_CAST = '画布上零散的图片/视频请用本工具而不是工作台工具;不要用它给角色、场景、道具节点生成参考图(请用 canvas_generate_node_image)。';

export const CANVAS_TOOLS: readonly ToolDefinition[] = [
  {
    name: 'canvas_generate_image',
    description: `在当前画布上新建一个生成配置节点并生成图片。${NOT_FOR_CAST}`,
    parameters: params({ prompt: str('生成提示词(尽量具体:主体/风格/配色/画质)'), x: X, y: Y }, ['prompt']),
  },
  {
    name: 'canvas_generate_video',
    description: `在当前画布上新建一个生成配置节点并生成视频。${NOT_FOR_CAST}`,
    parameters: params({ prompt: str('生成提示词'), x: X, y: Y }, ['prompt']),
  },
  {
    name: 'canvas_add_text',
    description: '在当前画布上添加一个文本节点。',
    parameters: params({ text: str('文本内容'), title: str('标题(可选)'), x: num('X(可选)'), y: num('Y(可选)') }, ['text']),
  },
  {
    name: 'canvas_apply_ops',
    description: `按顺序对当前画布执行一组操作。${OPS_GUIDE}`,
    parameters: params({ ops: records('画布操作数组') }, ['ops']),
  },
  {
    name: 'canvas_generate_node_image',
    description:
      '给画布上已有的角色、场景或道具节点生成参考图:这是给这类节点配参考图的唯一方式;需要多张(如三视图)就对同一 nodeId 调用多次,每次一张。' +
      'prompt 是完整的图像提示词;description 只写主体设定(角色=服装、配饰、外观;场景=地点、光线、氛围),不写景别构图等词。',
    parameters: params(
      {
        nodeId: str('角色/场景/道具节点的 ID'),
        prompt: str('完整的图像提示词'),
        description: str('写入节点的设定(可选):角色=服装+配饰+外观,场景=地点+光线+氛围'),
      },
      ['nodeId', 'prompt'],
    ),
  },
  {
    name: 'canvas_add_storyboard',
    description:
      '把带时间的剧本在导演台铺成按顺序的镜头。每个镜头给出 description(场景与光线、微动作、表情、与镜头的互动、运镜)、dialogue、seconds、' +
      'shotType(远景/全景/中景/近景/特写)、shotScene(内景/外景)、sceneName 和 characters(同一个人在各镜头用同一个名字)。' +
      '可选整套的 aspect("9:16" 用于 vlog,"16:9" 用于横屏影片,也可 "2:3"、"3:4")、videoModel 和 resolution("1080"、"768")。' +
      '每个镜头至少 4 秒,更短的节拍请合并成一个镜头。',
    parameters: params(
      {
        shots: records('镜头数组,按播放顺序'),
        aspect: str('画幅(可选),如 9:16、16:9、2:3、3:4'),
        videoModel: str('视频模型(可选)'),
        resolution: str('分辨率(可选),如 1080、768'),
      },
      ['shots'],
    ),
  },
];

/** The panel's chip text for each site tool. */
export const SITE_TOOL_LABELS: Readonly<Record<string, string>> = {
  canvas_list_projects: '画布列表',
  generation_get_status: '生成任务状态',
  workbench_image_get_config: '生图配置',
  workbench_image_generate: '生图工作台生成',
  workbench_video_get_config: '视频配置',
  workbench_video_generate: '视频创作台生成',
  prompts_search: '搜索提示词',
  assets_list: '资产列表',
  assets_add: '添加资产',
};

const site = (name: string, purpose: string, parameters = params({})): ToolDefinition => ({
  name,
  description: `${SITE_TOOL_LABELS[name]}:${purpose}`,
  parameters,
});

export const SITE_TOOLS: readonly ToolDefinition[] = [
  site(
    'canvas_list_projects',
    '列出用户的画布(名称、节点数、连线数、时间)。',
    params({ keyword: str('按名称关键词过滤'), page: num('页码,从1'), pageSize: num('每页数量,默认20') }),
  ),
  site(
    'generation_get_status',
    '查询画布节点和生图/视频工作台任务的生成状态。',
    params({
      scope: str('范围', ['all', 'canvas', 'image', 'video']),
      taskId: str('指定任务ID'),
      nodeIds: strings('画布节点ID列表'),
      limit: num('返回条数上限,默认20'),
    }),
  ),
  site('workbench_image_get_config', '读取生图工作台当前的模型、质量、尺寸、张数及可选项。'),
  site(
    'workbench_image_generate',
    '跳转生图工作台,填入提示词和参数并生成。调用前请先用 workbench_image_get_config 读取当前配置和可选值。',
    params(
      {
        prompt: str('生成提示词'),
        model: str('模型名(可选)'),
        quality: str('质量(可选)'),
        size: str('尺寸如 1024x1024(可选)'),
        count: num('生成张数1-15(可选)'),
        run: bool('是否立即生成,默认true;false 只填参数不生成'),
      },
      ['prompt'],
    ),
  ),
  site('workbench_video_get_config', '读取视频创作台当前的模型、尺寸、时长、分辨率、音频与水印设置及可选项。'),
  site(
    'workbench_video_generate',
    '跳转视频创作台,填入提示词和参数并生成。调用前请先用 workbench_video_get_config 读取当前配置和可选值。',
    params(
      {
        prompt: str('生成提示词'),
        model: str('模型名(可选)'),
        size: str('尺寸(可选)'),
        seconds: num('时长秒数(可选)'),
        resolution: str('分辨率(可选)'),
        generateAudio: bool('是否生成音频(可选)'),
        watermark: bool('是否加水印(可选)'),
        run: bool('是否立即生成,默认true'),
      },
      ['prompt'],
    ),
  ),
  site(
    'prompts_search',
    '在提示词库里按关键词搜索提示词。',
    params({ keyword: str('关键词'), tags: strings('标签过滤'), page: num('页码'), pageSize: num('每页数量,默认20') }),
  ),
  site(
    'assets_list',
    '列出我的资产(文本、图片、视频),可按类型和关键词过滤。',
    params({
      kind: str('资产类型', ['text', 'image', 'video']),
      keyword: str('按标题、备注、来源、标签的关键词过滤'),
      page: num('页码,从1'),
      pageSize: num('每页数量,默认20'),
    }),
  ),
  site(
    'assets_add',
    '把一段文本或一张图片加入我的资产。',
    params(
      {
        kind: str('资产类型', ['text', 'image']),
        title: str('标题'),
        content: str('内容'),
        imageUrl: str('图片地址或 dataURL'),
        tags: strings('标签(可选)'),
        source: str('来源(可选),默认 Agent'),
        note: str('备注(可选)'),
      },
      ['kind', 'title'],
    ),
  ),
];

export const TOOL_CATALOGUE: readonly ToolDefinition[] = [...CANVAS_TOOLS, ...SITE_TOOLS];

const CANVAS_NAMES = new Set(CANVAS_TOOLS.map((tool) => tool.name));
const SITE_NAMES = new Set(SITE_TOOLS.map((tool) => tool.name));
export const isCanvasTool = (name: string): boolean => CANVAS_NAMES.has(name);
export const isSiteTool = (name: string): boolean => SITE_NAMES.has(name);

/** A chip's text: the site tool's label, else the name. */
export const toolLabel = (name: string): string => SITE_TOOL_LABELS[name] ?? name;
