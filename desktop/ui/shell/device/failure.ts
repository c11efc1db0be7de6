// Reading a failed device reply: {error:{message,code,details}}, {message,code,details} or {error:"text"}.

export interface DeviceFailure {
  message: string;
  code?: string;
  details?: unknown;
}

const nonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';
const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export function readDeviceFailure(body: unknown, statusText: string): DeviceFailure {
  const root = isObject(body) ? body : {};
  const error = isObject(root.error) ? root.error : undefined;
  let message = statusText;
  if (error && nonBlank(error.message)) message = error.message;
  else if (nonBlank(root.message)) message = root.message;
  else if (nonBlank(root.error)) message = root.error;
  const code = typeof root.code === 'string' ? root.code : typeof error?.code === 'string' ? error.code : undefined;
  const details = root.details !== undefined ? root.details : error?.details;
  return { message, code, details };
}

/** In relay mode a 401 naming the hub token means the hub refused it. */
export function isHubTokenRefusal(relayMode: boolean, status: number, message: string): boolean {
  return relayMode && status === 401 && (message.includes('token 无效') || message.includes('X-MC-Token'));
}

/** Body text as JSON, or undefined when it is not JSON. */
export function parseJsonText(text: string): unknown {
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}
