// One item button on a node's floating bar, the editor's own tools and plug-in items alike:
// an icon, then its label when labels are on.
import type { ButtonHTMLAttributes, ReactNode } from 'react';

export const TOOLBAR_ITEM_CLASS = 'flex items-center rounded px-2 py-1 hover:bg-[var(--ic-hover)]';

interface ToolbarButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'className' | 'type'> {
  tool: string;
  label: string;
  icon: ReactNode;
  showLabel: boolean;
  active?: boolean;
}

export function ToolbarButton({ tool, label, icon, showLabel, active, ...rest }: ToolbarButtonProps) {
  return (
    <button type="button" aria-label={label} data-tool={tool} className={`${TOOLBAR_ITEM_CLASS}${active ? ' text-[var(--ic-primary)]' : ''}`} {...rest}>
      {icon}
      {showLabel && <span className={icon ? 'ml-1' : ''}>{label}</span>}
    </button>
  );
}
