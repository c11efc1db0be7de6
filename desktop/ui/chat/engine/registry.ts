// Page-wide registries of running work: abort handles per conversation key and steer targets.
import type { SteerTarget } from './steer';

const steerTargets = new Map<string, SteerTarget>();

export function registerSteerTarget(key: string, target: SteerTarget): () => void {
  steerTargets.set(key, target);
  return () => {
    if (steerTargets.get(key) === target) steerTargets.delete(key);
  };
}

/** The target under the scoped key, else all under the key plus "#". */
export function steerTargetsFor(key: string): SteerTarget[] {
  const own = steerTargets.get(key);
  if (own) return [own];
  return [...steerTargets].filter(([k]) => k.startsWith(`${key}#`)).map(([, t]) => t);
}

export interface RunHandle {
  abort(): void;
  managed: boolean;
}

const runs = new Map<string, Set<RunHandle>>();

export function registerRunHandle(convKey: string, handle: RunHandle): () => void {
  let set = runs.get(convKey);
  if (!set) runs.set(convKey, (set = new Set()));
  set.add(handle);
  return () => {
    set!.delete(handle);
    if (!set!.size && runs.get(convKey) === set) runs.delete(convKey);
  };
}

export const runHandles = (convKey: string): RunHandle[] => [...(runs.get(convKey) ?? [])];

export function resetRegistries(): void {
  steerTargets.clear();
  runs.clear();
}
