import { useLocation } from 'wouter';
import { primaryClass } from './PageDialog';

export default function NotFound() {
  const [, navigate] = useLocation();
  return (
    <div data-testid="canvas-not-found" className="flex h-full flex-col items-center justify-center gap-3 px-6 text-center">
      <p className="text-6xl font-bold text-muted-foreground">404</p>
      <h1 className="text-xl font-semibold">页面不存在</h1>
      <p className="max-w-md text-sm text-muted-foreground">这个地址没有对应的页面，可能已经移动或被合并到其他入口。</p>
      <button type="button" className={primaryClass} onClick={() => navigate('/')}>
        返回首页
      </button>
    </div>
  );
}
