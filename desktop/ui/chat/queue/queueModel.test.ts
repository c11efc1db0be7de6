import { describe, expect, it } from 'vitest';
import { appendKey, holdAll, mergeQueue, moveBefore, moveDown, moveToFront, moveUp, newItemId, nextToDrain, readDeviceQueue, steerEffect, type QueueItem } from './queueModel';

const item = (id: string, sortKey: number, over: Partial<QueueItem> = {}): QueueItem => ({ id, text: id, payload: {}, sortKey, localOnly: false, saved: true, ...over });
const record = (id: string, sort_key: number, held = false) => ({ id, text: `${id}!`, payload: {}, sort_key, held });
const ids = (items: QueueItem[]) => items.map((i) => i.id);

describe('queue merge', () => {
  it.each([
    ['device order wins', [item('a', 1), item('b', 2)], [record('b', 1), record('a', 2)], ['b', 'a']],
    ['a saved item the device lacks was taken elsewhere', [item('a', 1)], [], []],
    ['a local-only item stays', [item('p', 3, { localOnly: true })], [record('a', 1)], ['a', 'p']],
    ['an item still saving stays', [item('n', 0, { saved: false })], [record('a', 1)], ['n', 'a']],
    ['an item whose save failed stays', [item('f', 5, { saved: false })], [], ['f']],
    ['an item put back after a failed send stays', [item('back', -1, { saved: false }), item('a', 1)], [record('a', 1)], ['back', 'a']],
  ])('%s', (_name, local, device, expected) => {
    expect(ids(mergeQueue(local, device))).toEqual(expected);
  });

  it.each([
    ['local editing and steer are kept', { editing: true, steer: 'inserting' as const }, false, { editing: true, steer: 'inserting' }],
    ['a local hold the device lost is cleared', { steer: 'held' as const }, false, { steer: undefined }],
    ['a device hold shows held', { steer: 'inserting' as const }, true, { steer: 'held' }],
  ])('%s', (_name, local, held, expected) => {
    expect(mergeQueue([item('a', 1, local)], [record('a', 1, held)])[0]).toMatchObject({ text: 'a!', saved: true, ...expected });
  });

  it('skips malformed device records', () => {
    expect(readDeviceQueue([{ id: 'a', text: 't', sort_key: '2' }, { id: 1 }, { id: 'b', text: 't', sort_key: 'x' }, null])).toEqual([{ id: 'a', text: 't', payload: {}, sort_key: 2, held: false }]);
    expect(readDeviceQueue({ error: 'x' })).toEqual([]);
  });
});

describe('queue order keys', () => {
  const list = [item('a', 10), item('b', 20), item('c', 30)];
  const keys = (items: QueueItem[]) => items.map((i) => `${i.id}${i.sortKey}`);
  it.each([
    ['up takes the mean of the new neighbours', moveUp(list, 'c'), ['a10', 'c15', 'b20']],
    ['up to the top is one below the next', moveUp(list, 'b'), ['b9', 'a10', 'c30']],
    ['down to the end is one above the previous', moveDown(list, 'b'), ['a10', 'c30', 'b31']],
    ['up at the top moves nothing', moveUp(list, 'a'), ['a10', 'b20', 'c30']],
    ['down at the end moves nothing', moveDown(list, 'c'), ['a10', 'b20', 'c30']],
    ['dropped onto an item lands before it', moveBefore(list, 'a', 'c'), ['b20', 'a25', 'c30']],
    ['to the front', moveToFront(list, 'c'), ['c9', 'a10', 'b20']],
  ])('%s', (_name, moved, expected) => {
    expect(keys(moved)).toEqual(expected);
  });

  it('appends after the last key, or now + 1', () => {
    expect(appendKey(list, 1000)).toBe(31);
    expect(appendKey([], 1000)).toBe(1001);
  });

  it('makes ids "q-{ms}-{6 base-36}"', () => {
    expect(newItemId(1700000000000, () => 0.5)).toBe('q-1700000000000-iiiiii');
    expect(newItemId(5)).toMatch(/^q-5-[0-9a-z]{6}$/);
  });
});

describe('draining and steering', () => {
  it('drains the first item neither edited nor steering nor held', () => {
    expect(nextToDrain([item('a', 1, { editing: true }), item('b', 2, { steer: 'held' }), item('c', 3, { steer: 'applying' }), item('d', 4)])?.id).toBe('d');
    expect(nextToDrain([item('a', 1, { steer: 'held' })])).toBeUndefined();
  });

  it('the stop button holds all but steering items', () => {
    expect(holdAll([item('a', 1), item('b', 2, { steer: 'withdrawing' })]).map((i) => i.steer)).toEqual(['held', 'withdrawing']);
  });

  type Outcome = { kind: 'applied' } | { kind: 'returned'; reason: string };
  const returned = (reason: string): Outcome => ({ kind: 'returned', reason });
  it.each<[Outcome, string]>([
    [{ kind: 'applied' }, 'remove'],
    ...['unsupported_path', 'assignment_run', 'has_images', 'cancel_intent', 'run_mismatch', 'ack_timeout', 'something_new'].map((r): [Outcome, string] => [returned(r), 'stop_and_resend']),
    ...['not_running', 'run_ended', 'card_pending'].map((r): [Outcome, string] => [returned(r), 'resend']),
    [returned('cancelled'), 'hold'],
    [returned('withdrawn'), 'keep'],
  ])('steer outcome %o → %s', (outcome, effect) => {
    expect(steerEffect(outcome)).toBe(effect);
  });
});
