/** The video panel speaks the configuration's field names; a node keeps its own. */
export const VIDEO_FIELDS: Record<string, string> = { videoSeconds: 'seconds', videoScene: 'vscene', videoGenerateAudio: 'generateAudio', videoWatermark: 'watermark' };

export const videoValues = (values: Record<string, string | undefined>) => ({
  ...values,
  videoSeconds: values.seconds,
  videoScene: values.vscene,
  videoGenerateAudio: values.generateAudio,
  videoWatermark: values.watermark,
});

export const nodeVideoField = (field: string): string => VIDEO_FIELDS[field] ?? field;
