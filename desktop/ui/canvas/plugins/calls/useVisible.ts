// Whether an element is on screen (with a margin), so costly frames exist only for visible nodes.
import { useEffect, useState, type RefObject } from 'react';

export function useVisible(element: RefObject<HTMLElement | null>, margin = '160px'): boolean {
  const [visible, setVisible] = useState(false);
  useEffect(() => {
    const target = element.current;
    if (!target) return;
    const observer = new IntersectionObserver((entries) => setVisible(entries.some((entry) => entry.isIntersecting)), { rootMargin: margin });
    observer.observe(target);
    return () => observer.disconnect();
  }, [element, margin]);
  return visible;
}
