// The two shortcut lists: the header's full one and the zoom bar's short one.

export type ShortcutRow = [keys: string[], action: string];

export const HEADER_SHORTCUTS: ShortcutRow[] = [
  [['空格', '拖动'], '平移视图(中键拖动亦可)'],
  [['滚轮'], '缩放画布'],
  [['缩放滑杆'], '精确调整缩放'],
  [['拖动空白处'], '框选多个节点'],
  [['Ctrl / Cmd', '拖动'], '追加框选'],
  [['Shift / Ctrl / Cmd', '点击'], '追加选择节点'],
  [['Ctrl / Cmd', 'A'], '全选节点'],
  [['Ctrl / Cmd', 'C / V'], '复制 / 粘贴节点，或粘贴剪切板文本/图片'],
  [['Ctrl / Cmd', 'Z'], '撤销'],
  [['Ctrl / Cmd', 'Shift', 'Z'], '重做'],
  [['Ctrl / Cmd', 'Y'], '重做'],
  [['Delete / Backspace'], '删除选中'],
  [['Esc'], '取消选择并关闭浮层'],
  [['拖入图片/视频/音频'], '上传到画布'],
];

export const ZOOM_BAR_SHORTCUTS: ShortcutRow[] = [
  [['拖动画布'], '平移视图'],
  [['滚轮'], '缩放画布'],
  [['Ctrl / Cmd + 拖动'], '框选多个节点'],
  [['Shift / Ctrl / Cmd + 点击'], '追加选择节点'],
  [['Ctrl / Cmd + C / V'], '复制 / 粘贴节点'],
  [['Delete / Backspace'], '删除选中'],
];

export function ShortcutList({ rows }: { rows: ShortcutRow[] }) {
  return (
    <ul className="flex flex-col gap-1.5 text-xs">
      {rows.map(([keys, action]) => (
        <li key={keys.join('+') + action} className="flex items-center justify-between gap-3">
          <span className="flex gap-1">
            {keys.map((key) => (
              <kbd key={key} className="rounded border border-[var(--ic-node-border)] px-1.5 py-0.5 font-sans">
                {key}
              </kbd>
            ))}
          </span>
          <span className="text-[var(--ic-muted)]">{action}</span>
        </li>
      ))}
    </ul>
  );
}
