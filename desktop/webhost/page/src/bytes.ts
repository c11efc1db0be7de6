// Byte values as the host returns them (ArrayBuffer, or an array of numbers) and as pages
// hand them over; checks work across realms (frames), unlike instanceof.

export type ByteInput = ArrayBuffer | ArrayBufferView | number[];

export function isByteInput(value: unknown): value is ByteInput {
  return (
    ArrayBuffer.isView(value) ||
    Array.isArray(value) ||
    Object.prototype.toString.call(value) === '[object ArrayBuffer]'
  );
}

export function toBytes(value: ByteInput): Uint8Array {
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (Array.isArray(value)) return Uint8Array.from(value);
  return new Uint8Array(value);
}
