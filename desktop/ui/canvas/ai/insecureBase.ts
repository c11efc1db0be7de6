import type { Channel } from './types';

const LOOPBACK = /^(127(?:\.\d{1,3}){3}|localhost|\[::1\])$/i;

/** Channels whose key would travel in clear: plain http to anything but loopback. */
export function insecureChannelWarnings(channels: Channel[]): string[] {
  return channels
    .filter((channel) => {
      try {
        const url = new URL(channel.baseUrl.trim());
        return url.protocol === 'http:' && !LOOPBACK.test(url.hostname);
      } catch {
        return false;
      }
    })
    .map((channel) => `渠道「${channel.name}」使用未加密的 http 地址，API Key 会以明文发送`);
}
