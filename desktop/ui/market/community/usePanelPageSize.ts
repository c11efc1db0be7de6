// How many cards the list panel holds, re-measured as it resizes.
import { useEffect, useRef, useState } from 'react';
import { communityPageSize, DEFAULT_PAGE_SIZE } from './items';

export function usePanelPageSize() {
  const panel = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState(DEFAULT_PAGE_SIZE);
  const [wide, setWide] = useState(false);
  useEffect(() => {
    const element = panel.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const measure = () => {
      const style = getComputedStyle(element);
      const width = element.clientWidth - parseFloat(style.paddingLeft || '0') - parseFloat(style.paddingRight || '0');
      const height = element.clientHeight - parseFloat(style.paddingBottom || '0');
      setSize(communityPageSize(width, height));
      setWide(width + 8 >= 1024);
    };
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    measure();
    return () => observer.disconnect();
  }, []);
  return { panel, size, wide };
}
