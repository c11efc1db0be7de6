// What the card's buttons need to know: whether pressing can send and which one was pressed.
import { createContext, useContext } from 'react';
import { IDLE, type SendState } from './sendRule';

export interface CardState extends SendState {
  interactive: boolean;
}

export const CardStateContext = createContext<CardState>({ ...IDLE, interactive: false });
export const useCardState = () => useContext(CardStateContext);
