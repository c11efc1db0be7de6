// The skill detail's tabs: overview, the whole SKILL.md, resources, versions and how it installs.
import { useState } from 'react';
import { ExternalLink, LazyMarketMarkdown } from '../../shared/markdown';
import { fileSize, recordOf, skillSource, text, type MarketItem } from './items';
import { TabBar } from '../ui/TabBar';

const TABS = ['概览', 'SKILL.md', '资源', '版本历史', '安装方式'] as const;
type Tab = (typeof TABS)[number];

export function SkillHeaderFacts({ item }: { item: MarketItem }) {
  const github = recordOf(recordOf(item.payload).github);
  const updated = text(github.updated_at);
  return (
    <div className="flex flex-wrap gap-3 text-xs text-muted-foreground">
      {text(github.owner) && <span>{text(github.owner)}</span>}
      {item.category && <span>{item.category}</span>}
      {github.stars !== undefined && <span>{`★ ${Number(github.stars) || 0}`}</span>}
      <span>{`${item.install_count ?? 0} 安装`}</span>
      {item.latest_version && <span>{`v${item.latest_version}`}</span>}
      {updated && <span>{`更新于 ${updated.slice(0, 10)}`}</span>}
    </div>
  );
}

export function SkillDetailBody({ item }: { item: MarketItem }) {
  const [tab, setTab] = useState<Tab>('概览');
  const github = recordOf(recordOf(item.payload).github);
  const skillMd = text(github.skill_md);
  const files = Array.isArray(github.files) ? github.files.map(recordOf) : [];
  const versions = Array.isArray(github.versions) ? github.versions.map(recordOf) : [];
  const source = skillSource(item);
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <TabBar tabs={TABS} current={tab} onSelect={setTab} compact />
      <div className="min-h-0 flex-1 overflow-y-auto py-3" data-testid="skill-detail-body">
        {tab === '概览' && (
          <div className="flex flex-col gap-3">
            <h4 className="text-sm font-semibold">摘要</h4>
            <p className="text-sm text-muted-foreground">{item.description || '—'}</p>
            <h4 className="text-sm font-semibold">SKILL.md 预览</h4>
            {skillMd ? <LazyMarketMarkdown text={skillMd.slice(0, 4000)} /> : <p className="text-sm text-muted-foreground">无 SKILL.md 内容</p>}
          </div>
        )}
        {tab === 'SKILL.md' && (skillMd ? <LazyMarketMarkdown text={skillMd} /> : <p className="text-sm text-muted-foreground">无 SKILL.md 内容</p>)}
        {tab === '资源' &&
          (files.length === 0 ? (
            <p className="text-sm text-muted-foreground">无资源文件信息</p>
          ) : (
            <table className="w-full text-sm">
              <thead>
                <tr className="text-left text-muted-foreground">
                  <th>名称</th>
                  <th>类型</th>
                  <th>大小</th>
                </tr>
              </thead>
              <tbody>
                {files.map((file, index) => (
                  <tr key={`${text(file.path)}${index}`}>
                    <td>{text(file.name) || text(file.path)}</td>
                    <td>{file.type === 'dir' ? '目录' : '文件'}</td>
                    <td>{fileSize(file.size, file.type)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          ))}
        {tab === '版本历史' &&
          (versions.length === 0 ? (
            <p className="text-sm text-muted-foreground">暂无版本历史</p>
          ) : (
            <ul className="flex flex-col gap-1 text-sm">
              {versions.map((entry, index) => (
                <li key={index} className="flex gap-3">
                  <span className="font-medium">{text(entry.version)}</span>
                  <span className="text-muted-foreground">{text(entry.date).slice(0, 10)}</span>
                </li>
              ))}
            </ul>
          ))}
        {tab === '安装方式' && (
          <div className="flex flex-col gap-2 text-sm">
            <p>Skill 内容来自 Git 开源仓库；安装时使用仓库采集到的 SKILL.md 与资源信息。</p>
            {source && <ExternalLink href={source}>{source}</ExternalLink>}
          </div>
        )}
      </div>
    </div>
  );
}
