// What other areas and the shell use of the apps area. The shell imports this file only lazily.
export { AppLinkManager } from './applink/AppLinkManager';
export { AppLinkHost, appLinkManager } from './applink/AppLinkHost';
export { installFromMarket, refreshAppLists, reportMarketInstall } from './install/installFromMarket';
export { marketInstallSpec, type MarketAppItem } from './install/marketInstallSpec';
export { AppHostView, type AppHostViewProps } from './host/AppHostView';
export { default as AppsScreen } from './AppsScreen';
export { default as AppAreaServices } from './AppAreaServices';
export { default as AppMarketSection } from './market/AppMarketSection';
export { default as ConnectionsDialog } from './host/dialogs/ConnectionsDialog';
