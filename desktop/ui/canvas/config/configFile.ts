export const CONFIG_FILE_NAME = 'infinite-canvas-config.json';
export const CONFIG_FILE_TYPE = 'application/json;charset=utf-8';
export const FORMAT_ERROR_TEXT = '配置文件格式不正确';

export interface ConfigFile {
  app: 'infinite-canvas';
  version: 1;
  exportedAt: string;
  config: unknown;
  webdav: unknown;
}

/** The whole configuration as the file keeps it: keys, scripts and the WebDAV password included. */
export function buildConfigFile(config: unknown, webdav: unknown, now = new Date()): string {
  const file: ConfigFile = { app: 'infinite-canvas', version: 1, exportedAt: now.toISOString(), config, webdav };
  return JSON.stringify(file, null, 2);
}

/** The records of a configuration file, or the format error. */
export function parseConfigFile(text: string): { config: Record<string, unknown>; webdav: Record<string, unknown> } {
  let file: unknown;
  try {
    file = JSON.parse(text);
  } catch {
    throw new Error(FORMAT_ERROR_TEXT);
  }
  const record = (file ?? {}) as Partial<ConfigFile>;
  const isObject = (value: unknown) => !!value && typeof value === 'object' && !Array.isArray(value);
  if (!isObject(file) || record.app !== 'infinite-canvas' || record.version !== 1 || !isObject(record.config) || !isObject(record.webdav)) {
    throw new Error(FORMAT_ERROR_TEXT);
  }
  return { config: record.config as Record<string, unknown>, webdav: record.webdav as Record<string, unknown> };
}
