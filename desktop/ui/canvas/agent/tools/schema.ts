// Parameter schemas as the agent receives them: plain JSON Schema objects, closed to other fields.
export type Property =
  | { type: 'string'; description: string; enum?: readonly string[] }
  | { type: 'number' | 'boolean'; description: string }
  | { type: 'array'; description: string; items: { type: 'string' | 'object' } };

export type ObjectSchema = {
  type: 'object';
  properties: Record<string, Property>;
  required: string[];
  additionalProperties: false;
};

export const str = (description: string, values?: readonly string[]): Property => ({ type: 'string', description, ...(values ? { enum: values } : {}) });
export const num = (description: string): Property => ({ type: 'number', description });
export const bool = (description: string): Property => ({ type: 'boolean', description });
export const strings = (description: string): Property => ({ type: 'array', description, items: { type: 'string' } });
export const records = (description: string): Property => ({ type: 'array', description, items: { type: 'object' } });

export const params = (properties: Record<string, Property>, required: string[] = []): ObjectSchema => ({
  type: 'object',
  properties,
  required,
  additionalProperties: false,
});

/** Tool arguments are read field by field: whatever is not an object reads as none. */
export const argsOf = (args: unknown): Record<string, unknown> => (args && typeof args === 'object' && !Array.isArray(args) ? (args as Record<string, unknown>) : {});

export const trimmedText = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');
export const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** The whole number of a count argument, or undefined when it has none. */
export function wholeNumber(value: unknown): number | undefined {
  const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return isNumber(n) ? Math.trunc(n) : undefined;
}

export const clamp = (value: number, min: number, max: number): number => Math.min(max, Math.max(min, value));
