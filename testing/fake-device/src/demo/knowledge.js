// The knowledge area's demo content: two libraries with folders and files in several parse states.
import { addMeeting, addPage, addVersion, documentsData } from '../services/documents.js';
import { addFile, addFileLibrary } from '../services/files.js';
import { addFolder, addLibrary, knowledgeData } from '../services/knowledge.js';
import { modelsData } from '../services/models.js';
import { uiData } from '../services/ui.js';

const text = (value) => Buffer.from(value, 'utf8');

// Installed apps that declared the search scope, so the grants page has something to grant.
export const SEARCH_APPS = [
  { id: 'contract-helper', name: '合同助手', manifest: { scopes: ['knowledge:search'] } },
  { id: 'sales-bot', name: 'sales bot', manifest: { scopes: ['knowledge:search', 'storage'] } },
];

function seedDocuments(state) {
  const plan = addPage(state, {
    title: '年度工作计划',
    content: '<h2>目标</h2><ul><li><p>完成新品发布</p></li><li><p>客户满意度提升到 95%</p></li></ul><p>详见 <a href="https://example.com/plan">计划书</a>。</p>',
    vector_status: 'success',
    updated_at: '2026-12-16T14:00:00+08:00',
  });
  addVersion(state, plan.id, 'auto', { created_at: '2026-12-15T10:00:00+08:00' });
  addVersion(state, plan.id, 'manual', { created_at: '2026-12-16T14:00:00+08:00' });
  addPage(state, { title: '会议纪要模板', content: '<p>时间：</p><p>参会人：</p>', vector_status: 'failed' });
  const weekly = addMeeting(state, { title: '周例会', status: 'ended', created_at: '2026-12-15T09:30:00+08:00', summary: '概览：回顾本周进度。\n待办：周五前提交报表。' });
  const data = documentsData(state);
  data.segments[weekly.id] = [
    { id: 'seg-demo-1', speaker_key: 'spk_0', text: '本周新品发布会筹备进展顺利。' },
    { id: 'seg-demo-2', speaker_key: 'spk_1', text: '报表还差两个门店的数据。' },
  ];
  data.speakers[weekly.id] = [{ speaker_key: 'spk_0', name: '主管' }];
  addMeeting(state, { title: '客户回访', status: 'draft', created_at: '2026-12-17T14:00:00+08:00' });
}

function seedFileLibraries(state) {
  const library = addFileLibrary(state, { name: '市场素材', description: '宣传图片与视频' });
  addFile(state, { name: '新品海报.svg', mime: 'image/svg+xml', size: 230, lib_id: library.id, content: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120"><rect width="160" height="120" fill="#3b82f6"/></svg>') });
  addFile(state, { name: '发布会录音.mp3', mime: 'audio/mpeg', size: 3_400_000, lib_id: library.id });
  addFile(state, { name: '季度报告.pdf', mime: 'application/pdf', size: 1_250_000, chunk_status: 'success', vector_status: 'processing' });
}

export function seed(state) {
  seedFileLibraries(state);
  seedDocuments(state);
  Object.assign(modelsData(state), {
    chat: ['qwen-max', 'deepseek-v3'],
    labels: { 'qwen-max': '通义千问 Max', 'deepseek-v3': 'DeepSeek V3' },
    gen: { image: [], video: [], embedding: [{ id: 'bge-m3', label: 'BGE M3' }], audio: [{ id: 'cosyvoice', label: '语音合成' }], realtime_voice: [] },
    providerSettings: { llm: { provider: 'cloud', model: 'qwen-max' }, embedding: { provider: 'cloud', model: 'bge-m3' } },
  });
  const ui = uiData(state);
  ui.installedApps = [...ui.installedApps, ...SEARCH_APPS];
  const handbook = addLibrary(state, { name: '员工手册', updated_at: '2026-12-15T10:00:00+08:00' });
  addLibrary(state, { name: '产品资料', updated_at: '2026-12-12T16:30:00+08:00' });
  const root = knowledgeData(state).folders[handbook.id][0];
  const policies = addFolder(state, handbook.id, root.id, '制度');
  addFolder(state, handbook.id, policies.id, '考勤');
  const files = [
    { name: '入职指南.txt', chunks: 6, chunk_status: 'success', vector_status: 'success', body: '第一天请到前台领取工牌。\n\n第二天参加新人培训。' },
    { name: '报销流程.docx', chunks: 4, chunk_status: 'success', vector_status: 'disabled', mime: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' },
    { name: '年度预算.xlsx', chunks: 0, chunk_status: '', vector_status: 'failed', mime: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' },
    { name: '组织架构.pdf', chunks: 0, chunk_status: 'unsupported', vector_status: '', mime: 'application/pdf' },
  ];
  const added = files.map(({ body = '', ...fields }) =>
    addFile(state, { mime: 'text/plain', size: body.length || 20480, folder_id: root.id, content: text(body), created_at: '2026-12-14T09:30:00+08:00', ...fields }),
  );
  knowledgeData(state).chunks[added[0].id] = [
    { index: 0, content: '第一天请到前台领取工牌。', tags: ['入职'] },
    { index: 1, content: '第二天参加新人培训。', enabled: false },
  ];
  knowledgeData(state).grants = [{ app_id: 'contract-helper', access_mode: 'selected', permissions: ['search'], knowledge_base_ids: [handbook.id] }];
  knowledgeData(state).keys = [{ id: 'key-demo', label: '默认密钥', prefix: 'qmk_', created_at: '2026-12-10T09:00:00+08:00' }];
  knowledgeData(state).hits[handbook.id] = [
    { id: 'hit-1', title: '入职指南.txt', content: '第一天请到前台领取工牌。\n第二天参加新人培训。', similarity: 0.876, source_path: '员工手册/入职指南.txt' },
    { id: 'hit-2', title: '考勤制度.txt', content: '每日九点前打卡。', similarity: 0.42, source_path: '员工手册/制度/考勤制度.txt' },
  ];
  addFile(state, { name: '考勤制度.txt', size: 512, chunks: 2, chunk_status: 'success', vector_status: 'success', folder_id: policies.id, content: text('每日九点前打卡。') });
}
