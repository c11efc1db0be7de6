import { hubBase } from '../../shell/session/buildSettings';
import { connection, getHubToken } from '../../shell/session';
import { isDesktop } from '../../shell/host';
import { chooseOpsBase, relayBaseOf, type OpsFrameBase } from '../opsSupport/frameBase';

/** The base a device entry loads from and the hub token its address carries (empty outside relay form). */
export function frameBaseFor(isOps: boolean, opsValue: OpsFrameBase | undefined): { base: string | null; relayToken: string } {
  const deviceBase = connection.getBase();
  const relay = connection.isRelay();
  if (isOps && !relay && deviceBase.startsWith('http://')) {
    const choice = chooseOpsBase({
      desktop: isDesktop(),
      relay,
      deviceBase,
      value: opsValue,
      relayBase: relayBaseOf(hubBase(), connection.getDeviceId()),
    });
    return { base: choice.base, relayToken: choice.relayForm ? getHubToken() : '' };
  }
  return { base: deviceBase || null, relayToken: connection.isWiderRelay() ? getHubToken() : '' };
}
