// The update panel's state lives beyond the panel: an update keeps running (and stays the only
// one) when the user switches sections and comes back. Another account's device starts afresh.
import { create } from 'zustand';
import { onAccountSwitch } from '../../shell/session';
import type { UpdateCheck } from './updateModel';

interface UpdatePanelState {
  check: UpdateCheck | null;
  status: string;
  log: string;
  checking: boolean;
  updating: boolean;
}

const EMPTY = { check: null, status: '', log: '' };

export const useUpdateStore = create<UpdatePanelState>()(() => ({ ...EMPTY, checking: false, updating: false }));

export const updateView = {
  status: (status: string) => useUpdateStore.setState({ status }),
  log: (log: string) => useUpdateStore.setState({ log }),
  check: (check: UpdateCheck) => useUpdateStore.setState({ check }),
};

onAccountSwitch(() => useUpdateStore.setState(EMPTY));
