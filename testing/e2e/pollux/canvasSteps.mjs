// Page steps the real-pollux canvas tests share, driven through the web driver.
import { until } from '../../../desktop/tests/webhost_e2e/stage.mjs';

// Clicks the first enabled button inside `scope` whose text or accessible label is `label`; false while there is none.
export function clickButton(driver, label, scope = 'body') {
  return driver.execute(
    `var label = arguments[0];
     var b = Array.prototype.find.call(document.querySelectorAll(arguments[1] + ' button'), function (x) {
       return x.textContent.trim() === label || x.getAttribute('aria-label') === label;
     });
     if (!b || b.disabled) return false; b.click(); return true;`,
    [label, scope],
  );
}

// Opens the content-creation tab and clicks the link of the canvas titled `title` once it is listed.
export async function openCanvasLink(driver, title) {
  await driver.execute('document.querySelector("[data-nav=image]").click();');
  await until(
    () =>
      driver.execute(
        `var title = arguments[0];
         var b = Array.prototype.find.call(document.querySelectorAll('[data-testid=canvas-links] button'), function (x) {
           return x.textContent.indexOf(title) >= 0;
         });
         if (!b) return false; b.click(); return true;`,
        [title],
      ),
    'the canvas link',
  );
}
