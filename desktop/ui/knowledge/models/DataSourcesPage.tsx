// The catalogue of external sources planned for import; nothing here connects yet.
import { EmptyState } from '../common/ui';

const GROUPS = [
  {
    title: '协作文档',
    sources: [
      ['notion', 'Notion', '同步 Notion 页面与数据库。'],
      ['feishu', '飞书', '同步飞书文档与知识空间。'],
      ['tencent_docs', '腾讯文档', '同步文档、表格与幻灯片。'],
      ['dingtalk', '钉钉', '同步钉钉文档与知识内容。'],
    ],
  },
  { title: '云盘', sources: [['huawei_cloud', '华为云', '同步指定文件夹中的文件。']] },
  {
    title: '数据库与搜索',
    sources: [
      ['mysql', 'MySQL', '从选定的库表生成结构化文档。'],
      ['elasticsearch', 'Elasticsearch', '从选定索引生成结构化文档。'],
    ],
  },
] as const;

export function DataSourcesPage() {
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto p-5" data-testid="knowledge-sources">
      <header>
        <h2 className="text-base font-semibold">数据源</h2>
        <p className="text-xs text-muted-foreground">管理外部数据源连接。完成连接配置后，数据会导入到指定的独立知识库。</p>
      </header>
      <section className="rounded-lg border border-border p-4">
        <h3 className="text-sm font-semibold">已连接数据源</h3>
        <EmptyState title="暂未添加任何数据源" hint="连接配置功能即将开放；在完成授权与服务参数设置前，不会创建或导入任何数据。" />
      </section>
      <section className="flex flex-col gap-4">
        <div>
          <h3 className="text-sm font-semibold">可用数据源</h3>
          <p className="text-xs text-muted-foreground">以下仅展示计划支持的数据源，点击暂不会添加连接或同步数据。</p>
        </div>
        {GROUPS.map(({ title, sources }) => (
          <div key={title} className="flex flex-col gap-2">
            <h4 className="text-xs font-semibold text-muted-foreground">{title}</h4>
            <div className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(220px, 1fr))' }}>
              {sources.map(([key, name, description]) => (
                <div key={key} data-source={key} className="flex flex-col gap-1 rounded-lg border border-border p-3">
                  <div className="flex items-center justify-between">
                    <span className="text-sm font-medium">{name}</span>
                    <span className="rounded-full bg-muted px-2 py-0.5 text-xs text-muted-foreground">即将开放</span>
                  </div>
                  <p className="text-xs text-muted-foreground">{description}</p>
                </div>
              ))}
            </div>
          </div>
        ))}
      </section>
    </div>
  );
}
