// The input a `render_a2ui` call returns; read outside the lazy renderer so no card costs a load.

export interface A2uiInput {
  surfaceId: string;
  messages: unknown[];
}

export function readA2uiInput(value: unknown): A2uiInput | null {
  if (typeof value === 'string') {
    try {
      return readA2uiInput(JSON.parse(value));
    } catch {
      return null;
    }
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const { surfaceId, messages } = value as Record<string, unknown>;
  if (typeof surfaceId !== 'string' || surfaceId.trim() === '' || !Array.isArray(messages) || messages.length === 0) return null;
  return { surfaceId, messages };
}

/** The catalog id our agents name in `createSurface`; the device's agents share this constant. */
export const BOSS_CATALOG_ID = 'https://a2ui.quillmar.internal/a2ui/catalogs/boss/v0.json';

export const A2UI_FAILURE_WARNING = '[render_a2ui] 卡片渲染失败,已隐藏';
