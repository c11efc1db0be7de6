// One page opening per card at a time, with the "opening" state shown on the card.
import { useState } from 'react';
import { openDouyinPage } from './openPage';
import type { AccountBox } from './readers';

export function useOpener() {
  const [openingUrl, setOpeningUrl] = useState<string | null>(null);
  const open = async (url: string, box: AccountBox | null) => {
    setOpeningUrl(url);
    try {
      await openDouyinPage(url, box);
    } finally {
      setOpeningUrl(null);
    }
  };
  return { openingUrl, open };
}

export const PAGE_STEP = 4;
export const moreLabel = (rest: number) => `查看更多（还有 ${rest} 个）`;
