// One image run of the workbench: n one-picture requests in parallel, each slot settling on its own.
import { failureText } from '../../shell/errors';

export const MOST_IMAGES = 10;

/** The count setting as a slot count, 1…10. */
export function slotCount(count: string): number {
  const value = Number.parseInt(count, 10);
  return Number.isFinite(value) ? Math.min(MOST_IMAGES, Math.max(1, value)) : 1;
}

export type SlotState<T> = { state: 'pending' } | { state: 'done'; value: T } | { state: 'failed'; error: string };

export const failedText = (error: unknown): string => failureText(error, '生成失败');

/** Runs every slot at once; `settled` sees each as it ends; the answer lists them in slot order. */
export async function runSlots<T>(count: number, request: (index: number) => Promise<T>, settled: (index: number, slot: SlotState<T>) => void): Promise<SlotState<T>[]> {
  return Promise.all(
    Array.from({ length: count }, async (_, index): Promise<SlotState<T>> => {
      let slot: SlotState<T>;
      try {
        slot = { state: 'done', value: await request(index) };
      } catch (error) {
        slot = { state: 'failed', error: failedText(error) };
      }
      settled(index, slot);
      return slot;
    }),
  );
}

/** The run's closing notice: "图片已生成" when any picture came, else the first error. */
export function runEndText<T>(slots: readonly SlotState<T>[]): { ok: boolean; text: string } {
  if (slots.some((slot) => slot.state === 'done')) return { ok: true, text: '图片已生成' };
  const failed = slots.find((slot): slot is { state: 'failed'; error: string } => slot.state === 'failed');
  return { ok: false, text: failed?.error || '生成失败' };
}
