import { useEffect, useState } from 'react';

const NARROW_BELOW_PX = 900;

export function useNarrowWindow(): boolean {
  const [narrow, setNarrow] = useState(() => window.innerWidth < NARROW_BELOW_PX);
  useEffect(() => {
    const update = () => setNarrow(window.innerWidth < NARROW_BELOW_PX);
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, []);
  return narrow;
}
