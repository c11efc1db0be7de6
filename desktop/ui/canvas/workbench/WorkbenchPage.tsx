// What both workbenches lay out alike: heading, prompt with its pickers, references, the settings
// summary with "调整" and "开始生成", the result, and the records beside it.
import { useState, type ReactNode } from 'react';
import { buttonClass, primaryClass, smallButtonClass } from '../pages/PageDialog';
import { PromptLibraryPicker } from '../pages/PromptLibraryPicker';
import { BottomDrawer } from './BottomDrawer';
import { WorkbenchSettings } from './WorkbenchSettings';

interface WorkbenchPageProps {
  kind: 'image' | 'video';
  heading: string;
  prompt: string;
  placeholder: string;
  onPrompt(prompt: string): void;
  /** Further buttons beside "查看提示词库". */
  pickers?: ReactNode;
  references: ReactNode;
  summary: string;
  running: boolean;
  onStart(): void;
  result: ReactNode;
  records: ReactNode;
}

export function WorkbenchPage({ kind, heading, prompt, placeholder, onPrompt, pickers, references, summary, running, onStart, result, records }: WorkbenchPageProps) {
  const [picking, setPicking] = useState(false);
  const [adjusting, setAdjusting] = useState(false);
  const [drawer, setDrawer] = useState<'records' | 'settings' | null>(null);
  return (
    <div data-testid={`${kind}-workbench`} className="h-full overflow-y-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-6 px-6 py-8 lg:flex-row">
        <main className="flex min-w-0 flex-1 flex-col gap-4">
          <h1 className="text-2xl font-bold">{heading}</h1>
          <label className="flex flex-col gap-1 text-sm">
            <span className="flex items-center gap-2">
              提示词
              <span className="ml-auto flex gap-1">
                <button type="button" className={smallButtonClass} onClick={() => setPicking(true)}>
                  查看提示词库
                </button>
                {pickers}
              </span>
            </span>
            <textarea
              data-testid={`${kind}-prompt`}
              rows={4}
              className="rounded-md border border-input bg-background px-3 py-2"
              placeholder={placeholder}
              value={prompt}
              onChange={(event) => onPrompt(event.target.value)}
            />
          </label>
          {references}
          <div className="flex flex-wrap items-center gap-2 text-sm">
            <span data-testid={`${kind}-settings-summary`} className="text-muted-foreground">
              {summary}
            </span>
            <button type="button" aria-expanded={adjusting} className={buttonClass} onClick={() => setAdjusting(!adjusting)}>
              调整
            </button>
            {/* narrow windows keep the records and settings in bottom drawers */}
            <span className="flex gap-1 lg:hidden">
              <button type="button" className={buttonClass} onClick={() => setDrawer('records')}>
                记录
              </button>
              <button type="button" className={buttonClass} onClick={() => setDrawer('settings')}>
                参数
              </button>
            </span>
            <button type="button" className={`${primaryClass} ml-auto`} disabled={running} onClick={onStart}>
              {running ? '生成中' : '开始生成'}
            </button>
          </div>
          {adjusting && <WorkbenchSettings kind={kind} />}
          {result}
        </main>
        <div className="hidden lg:flex">{records}</div>
      </div>
      {drawer === 'records' && (
        <BottomDrawer title="生成记录" hideTitle testId={`${kind}-records-drawer`} onClose={() => setDrawer(null)}>
          {records}
        </BottomDrawer>
      )}
      {drawer === 'settings' && (
        <BottomDrawer title="参数" testId={`${kind}-settings-drawer`} onClose={() => setDrawer(null)}>
          <WorkbenchSettings kind={kind} />
        </BottomDrawer>
      )}
      {picking && <PromptLibraryPicker onUse={onPrompt} onClose={() => setPicking(false)} />}
    </div>
  );
}
