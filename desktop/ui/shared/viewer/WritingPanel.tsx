// The writing assistant beside the viewer: a template or typed text becomes the chat's pending prompt.
import { useState } from 'react';
import { useUiStore } from '../../shell/state';

const TEMPLATES = [
  { title: '撰写专业的版本更新说明', description: '列出新功能、修复和注意事项' },
  { title: '写一篇有见地的书评或影评', description: '观点鲜明，有理有据' },
  { title: '写一篇有深度的访谈文章', description: '问题层层递进，呈现人物' },
];

export function WritingPanel({ modelName, onCollapse }: { modelName?: string; onCollapse: () => void }) {
  const [text, setText] = useState('');
  const setPendingPrompt = useUiStore((state) => state.setPendingPrompt);
  const setTab = useUiStore((state) => state.setTab);
  const send = (value: string) => {
    const prompt = value.trim();
    if (!prompt) return;
    setPendingPrompt(prompt);
    setTab('chat');
  };
  const quiet = 'rounded border border-border px-2 py-0.5 text-xs';
  return (
    <aside className="flex w-[360px] shrink-0 flex-col gap-3 border-l border-border bg-background p-3 text-sm" data-testid="writing-panel">
      <div className="flex items-center gap-2">
        <span className="flex-1 font-medium">话题</span>
        <button type="button" className={quiet}>新建话题</button>
        <button type="button" className={quiet} onClick={onCollapse}>收起</button>
      </div>
      <div>
        <h2 className="text-base font-semibold">文稿助理</h2>
        <p className="text-muted-foreground">让文字更清晰、更到位</p>
        <p className="text-xs text-muted-foreground">起草、改写、润色都可以。你把意图说清楚，其余交给我打磨</p>
      </div>
      <div className="space-y-2">
        {TEMPLATES.map((template) => (
          <button key={template.title} type="button" onClick={() => send(template.title)} className="block w-full rounded-md border border-border p-2 text-left hover:bg-muted">
            <div className="font-medium">{template.title}</div>
            <div className="text-xs text-muted-foreground">{template.description}</div>
          </button>
        ))}
        <button type="button" className="text-xs text-muted-foreground"> 切换</button>
      </div>
      <div className="mt-auto space-y-2 rounded-md border border-border p-2">
        <textarea
          rows={2}
          value={text}
          placeholder="提问、创建或开始任务。使用 @ 分配任务给其他智能体。"
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
              event.preventDefault();
              send(text);
            }
          }}
          className="w-full resize-none bg-transparent outline-none"
        />
        <div className="flex items-center gap-2">
          <button type="button" className={quiet}>智能体</button>
          <button type="button" className={quiet}>联网</button>
          <span className="flex-1 truncate text-xs text-muted-foreground">{modelName || '选择模型'}</span>
          <button type="button" className="rounded bg-primary px-2 py-0.5 text-xs text-primary-foreground disabled:opacity-50" disabled={!text.trim()} onClick={() => send(text)}>
            发送
          </button>
        </div>
      </div>
    </aside>
  );
}
