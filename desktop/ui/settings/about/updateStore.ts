// The update panel's state lives beyond the panel: an update keeps running (and stays the only
// one) when the user switches sections and comes back.
import { create } from 'zustand';
import type { UpdateCheck } from './updateModel';

interface UpdatePanelState {
  check: UpdateCheck | null;
  status: string;
  log: string;
  checking: boolean;
  updating: boolean;
}

export const useUpdateStore = create<UpdatePanelState>()(() => ({ check: null, status: '', log: '', checking: false, updating: false }));

export const updateView = {
  status: (status: string) => useUpdateStore.setState({ status }),
  log: (log: string) => useUpdateStore.setState({ log }),
  check: (check: UpdateCheck) => useUpdateStore.setState({ check }),
};
