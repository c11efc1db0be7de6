import { useBrandStore } from '../shell/session';
import { QUILLMAR_CODE } from '../shell/layout/tabs';
import { AppHostView } from './host/AppHostView';
import { MyAppsPage } from './myApps/MyAppsPage';

/** The apps tab: the grid of my apps under the product's own brand, the host view alone otherwise. */
export default function AppsScreen() {
  const brandCode = useBrandStore((state) => state.brand.code);
  return brandCode === QUILLMAR_CODE ? <MyAppsPage /> : <AppHostView />;
}
