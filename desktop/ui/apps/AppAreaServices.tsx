import { useEffect } from 'react';
import { AppLinkHost } from './applink/AppLinkHost';
import { startOpsSupportProxy } from './opsSupport/service';

/** What the apps area runs on every signed-in page: the AppLink host and the ops-support proxy upkeep. */
export default function AppAreaServices() {
  useEffect(() => startOpsSupportProxy(), []);
  return <AppLinkHost />;
}
