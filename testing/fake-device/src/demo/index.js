// The demo data set the run command serves (`bin/fake-device.js --demo`).
// One module per area; each exports `seed(state, { url })`, which fills the fake's state with
// that area's content (`url` is the fake's own origin). To add an area, write `<area>.js`
// beside this file and list it in `areas`.
import * as shell from './shell.js';
import * as knowledge from './knowledge.js';
import * as settings from './settings.js';
import * as apps from './apps.js';
import * as chat from './chat.js';
import * as tasks from './tasks.js';
import * as replies from './replies.js';
import * as canvas from './canvas.js';
import * as groups from './groups.js';
import * as market from './market.js';

const areas = [shell, knowledge, settings, apps, chat, tasks, replies, canvas, groups, market];

export { DEMO_ACCOUNT } from './shell.js';

export function seedDemo(state, context) {
  for (const area of areas) area.seed(state, context);
}
