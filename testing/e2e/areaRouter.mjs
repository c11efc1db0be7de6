/**
 * Runs in the page: moves the content-creation area's own in-memory router to `to`, as typing the
 * address would. Some area pages have no link, and the router keeps its location in the area's
 * state, so its `navigate` is found from the area's element upwards. Self-contained so that both
 * Playwright (`page.evaluate`) and WebDriver (`executeScript`) can send it; true when it moved.
 */
export function moveAreaRouter(to) {
  const area = document.querySelector('[data-testid="canvas-area"]');
  if (!area) return false;
  const key = Object.keys(area).find((k) => k.startsWith('__reactFiber$'));
  for (let fiber = area[key]; fiber; fiber = fiber.return) {
    for (let hook = fiber.memoizedState; hook && typeof hook === 'object' && 'next' in hook; hook = hook.next) {
      const location = hook.memoizedState;
      if (typeof location?.navigate === 'function' && typeof location?.hook === 'function') {
        location.navigate(to);
        return true;
      }
    }
  }
  return false;
}
