// The in-page workflow loop: one unit at a time, stopping at the first failure or on request.
import type { CanvasNode } from '../documents/types';
import { takeSnapshot, unitSucceeded, type Snapshot } from './changeTest';
import { inPageEndMessage } from './deviceResults';
import type { Plan, Unit } from './plan';
import { nextRunnable, skipDependants, type UnitState } from './reuse';

export interface InPageHost {
  /** The canvas's latest nodes. */
  nodes(): readonly CanvasNode[];
  /** Runs one unit (tail frame, merge, exec or config); a thrown error fails it. */
  execute(unit: Unit): Promise<void>;
  /** Shows the units' states as the nodes' badges. */
  showStates(states: ReadonlyMap<string, UnitState>): void;
  /** After a successful unit: store its fingerprint, move config pictures into placeholders. */
  succeeded(unit: Unit, snapshot: Snapshot): void;
  /** True once "停止运行" was pressed; checked after each unit. */
  stopRequested(): boolean;
}

export interface InPageOutcome {
  states: Map<string, UnitState>;
  done: number;
  reused: number;
  breakpoint: boolean;
  stopped: boolean;
  message: string;
}

export async function runInPage(plan: Plan, initial: ReadonlyMap<string, UnitState>, host: InPageHost): Promise<InPageOutcome> {
  let states = new Map(initial);
  const reused = [...states.values()].filter((s) => s === 'skipped').length;
  let done = 0;
  let breakpoint = false;
  let stopped = false;
  host.showStates(states);
  for (let unit = nextRunnable(plan, states); unit; unit = nextRunnable(plan, states)) {
    states.set(unit.id, 'running');
    host.showStates(states);
    const snapshot = takeSnapshot(host.nodes());
    let ok = false;
    try {
      await host.execute(unit);
      ok = unitSucceeded(unit.nodeId, snapshot, host.nodes());
    } catch {
      ok = false;
    }
    if (ok) {
      done++;
      states.set(unit.id, 'success');
      host.succeeded(unit, snapshot);
    } else {
      states = skipDependants(plan, states, unit.id);
      breakpoint = true;
    }
    host.showStates(states);
    if (breakpoint) break;
    if (host.stopRequested()) {
      stopped = true;
      break;
    }
  }
  return { states, done, reused, breakpoint, stopped, message: inPageEndMessage({ breakpoint, stopped, done, reused }) };
}
