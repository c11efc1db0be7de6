// Where agent cards draw inside a reply. The card drawings live in their own area and provide a
// renderer here; until one is provided, or when it returns null, a card shows its result text.
import { createContext, useContext, type ReactNode } from 'react';
import type { ReplyItem } from '../steps';

export type CardItem = Extract<ReplyItem, { type: 'card' }>;

/** Draws one card; null leaves the card to the text fallback. `send` is present for the latest interactive reply. */
export type CardRenderer = (card: CardItem, send?: (text: string) => void) => ReactNode | null;

const CardRendererContext = createContext<CardRenderer | null>(null);

export const CardRendererProvider = CardRendererContext.Provider;

export const useCardRenderer = () => useContext(CardRendererContext);
