// Demo content of the apps area: the scenario apps installed (a bridge probe, a frontend-direct
// app, the ops-support centre, the work-plan app and the three mini-apps) and their accounts.
import { defaultAppsData, scenarioApps } from '../services/apps.js';
import { defaultUiData } from '../services/ui.js';

export function seed(state) {
  state.ui ??= defaultUiData();
  state.ui.installedApps = scenarioApps().filter((app) => app.id !== 'outside');
  state.appsArea ??= defaultAppsData();
}
