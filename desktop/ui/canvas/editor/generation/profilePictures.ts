import { makeNode } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import type { Board } from './inputs';

const PROFILE_TYPES = new Set(['character', 'scene', 'prop']);

/** Keys and addresses a picture can be read back from; other keys have no bytes we can reach. */
const readable = (key: string) => /^(file:|data:|blob:|https?:)/.test(key);

/**
 * The reference pictures of character, scene and prop nodes connected straight into a node: each
 * one's picture, then its `refImageKeys`, each once, as picture nodes `<node>-ref-<i>`.
 */
export function profilePictures(board: Board, nodeId: string): CanvasNode[] {
  const byId = new Map(board.nodes.map((n) => [n.id, n]));
  const pictures: CanvasNode[] = [];
  const seen = new Set<string>();
  for (const c of board.connections) {
    const profile = c.toNodeId === nodeId ? byId.get(c.fromNodeId) : undefined;
    if (!profile || !PROFILE_TYPES.has(profile.type) || seen.has(profile.id)) continue;
    seen.add(profile.id);
    const { content, storageKey, mimeType, refImageKeys } = profile.metadata;
    const keys = [typeof storageKey === 'string' && storageKey ? storageKey : content, ...(Array.isArray(refImageKeys) ? refImageKeys : [])];
    const unique = [...new Set(keys.filter((k): k is string => typeof k === 'string' && readable(k)))];
    unique.forEach((key, i) => {
      const picture = makeNode('image', `${profile.id}-ref-${i}`, profile.position, {
        content: key === storageKey && typeof content === 'string' && content ? content : key,
        ...(key.startsWith('file:') ? { storageKey: key } : {}),
        mimeType: typeof mimeType === 'string' && i === 0 ? mimeType : 'image/png',
      });
      picture.title = profile.title;
      pictures.push(picture);
    });
  }
  return pictures;
}

/** Assembled references with the profile pictures of the node added after its own image inputs. */
export const withProfilePictures = <T extends { images: CanvasNode[] }>(assembled: T, board: Board, nodeId: string): T => {
  const pictures = profilePictures(board, nodeId);
  return pictures.length > 0 ? { ...assembled, images: [...assembled.images, ...pictures] } : assembled;
};
