// Frame timing for the browser benches.

export const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

/** rAF deltas while `drive` runs scripted input, over at least `frames` frames. */
export async function frameTimes(page, drive, frames) {
  await page.evaluate((wanted) => {
    window.__frames = [];
    let last = performance.now();
    const tick = (now) => {
      window.__frames.push(now - last);
      last = now;
      if (window.__frames.length < wanted) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }, frames);
  await drive();
  await page.waitForFunction((wanted) => window.__frames.length >= wanted, frames, { timeout: 120000 });
  return page.evaluate(() => window.__frames.slice(1));
}
