// A prompt in full: pictures, tags, description, preview, the prompt and its dates.
import { copyPrompt, addPromptToAssets } from './promptActions';
import { promptDate } from './PromptCard';
import type { PromptEntry } from './promptSource';
import { PageDialog, buttonClass, primaryClass } from './PageDialog';

const pictures = (entry: PromptEntry): string[] =>
  [entry.coverUrl, ...entry.referenceImageUrls.slice(0, 6)].filter((url) => /^https?:\/\//i.test(url));

export function PromptDetailDialog({ entry, onClose }: { entry: PromptEntry; onClose(): void }) {
  return (
    <PageDialog title={entry.title} width={720} testId="prompt-detail-dialog" onClose={onClose}>
      <div className="flex flex-wrap gap-2">
        {pictures(entry).map((url) => (
          <img key={url} src={url} alt="" referrerPolicy="no-referrer" className="h-28 rounded object-cover" />
        ))}
      </div>
      {entry.tags.length > 0 && <p className="text-xs text-muted-foreground">{entry.tags.join(' · ')}</p>}
      {entry.description && <p className="text-sm">{entry.description}</p>}
      {entry.preview && <p className="whitespace-pre-wrap text-sm text-muted-foreground">{entry.preview}</p>}
      <pre className="max-h-64 overflow-y-auto whitespace-pre-wrap rounded bg-muted p-3 text-sm">{entry.prompt}</pre>
      <p className="text-xs text-muted-foreground">
        创建：{promptDate(entry.createdAt)} 更新：{promptDate(entry.updatedAt)}
      </p>
      <div className="flex justify-end gap-2">
        <button type="button" className={buttonClass} onClick={() => void copyPrompt(entry)}>
          复制提示词
        </button>
        <button type="button" className={primaryClass} onClick={() => void addPromptToAssets(entry)}>
          加入我的资产
        </button>
      </div>
    </PageDialog>
  );
}
