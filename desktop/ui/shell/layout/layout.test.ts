import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeFetch, text } from '../api/testing/fakeFetch';
import { isShippedVideo } from './shippedVideo';

let fake: ReturnType<typeof installFakeFetch>;
beforeEach(() => {
  fake = installFakeFetch();
});
afterEach(() => vi.unstubAllGlobals());

describe('shipped videos', () => {
  it.each([
    ['a video', () => text('', 200, 'OK', 'video/mp4'), true],
    ['a QuickTime video', () => text('', 200, 'OK', 'video/quicktime'), true],
    ['the entry page in its place', () => text('<html></html>', 200, 'OK', 'text/html'), false],
    ['a missing file', () => text('', 404, 'Not Found', 'video/mp4'), false],
  ])('%s → %s', async (_, reply, expected) => {
    fake.on('HEAD', '/login-assets/robot.mp4', reply());
    expect(await isShippedVideo('/login-assets/robot.mp4')).toBe(expected);
    expect(fake.calls.map((call) => call.method)).toEqual(['HEAD']);
  });

  it('a network failure counts as absent', async () => {
    expect(await isShippedVideo('/app.mov')).toBe(false);
  });
});
