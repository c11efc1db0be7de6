// The header's way into "节点插件"; the dialog loads on first use.
import { lazy, Suspense, useState } from 'react';
import { Puzzle } from 'lucide-react';

const PluginDialog = lazy(() => import('./PluginDialog'));

export function PluginsButton({ className }: { className: string }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" aria-label="节点插件" title="节点插件" className={className} onClick={() => setOpen(true)}>
        <Puzzle size={18} />
      </button>
      {open && (
        <Suspense fallback={null}>
          <PluginDialog onClose={() => setOpen(false)} />
        </Suspense>
      )}
    </>
  );
}
