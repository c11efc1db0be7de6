export const PLATFORMS: Array<{ id: string; label: string; emoji: string }> = [
  { id: 'douyin', label: '抖音', emoji: '🎵' },
  { id: 'xiaohongshu', label: '小红书', emoji: '📕' },
  { id: 'weibo', label: '微博', emoji: '🔶' },
  { id: 'boss', label: 'Boss直聘', emoji: '💼' },
  { id: 'wechat', label: '微信', emoji: '💬' },
  { id: 'finance', label: '财税', emoji: '📊' },
  { id: 'test', label: '测试', emoji: '🧪' },
];

export function platformFace(id: string): { label: string; emoji: string } {
  const known = PLATFORMS.find((platform) => platform.id === id);
  return known ? { label: known.label, emoji: known.emoji } : { label: id, emoji: '🔗' };
}

const STATUS_LABELS: Record<string, string> = {
  active: '已授权',
  authorizing: '授权中',
  expired: '已失效',
  revoked: '已解绑',
};

export const statusLabel = (status: unknown): string => STATUS_LABELS[String(status)] ?? STATUS_LABELS.active;

/** The new connection's body; the credential goes only when typed. */
export function newConnection(platform: string, name: string, credential: string): Record<string, unknown> {
  const body: Record<string, unknown> = { platform, name: name.trim() };
  if (credential) body.credentials = { token: credential };
  return body;
}
