// AI multi-angle settings: the description sent to the model and the preview's tilt.

export interface AngleSettings {
  horizontalAngle: number;
  pitchAngle: number;
  cameraDistance: number;
  wideAngle: boolean;
}

export const defaultAngle = (): AngleSettings => ({ horizontalAngle: 0, pitchAngle: 9, cameraDistance: 4.8, wideAngle: false });

export const ANGLE_LIMITS = {
  horizontalAngle: { min: -60, max: 60, step: 1 },
  pitchAngle: { min: -45, max: 45, step: 1 },
  cameraDistance: { min: 1, max: 10, step: 0.1 },
} as const;

const view = (h: number): string => (h === 0 ? '正面视角' : h > 0 ? `向右旋转 ${h} 度` : `向左旋转 ${Math.abs(h)} 度`);
const pitch = (p: number): string => (p === 0 ? '水平视角' : p > 0 ? `俯视 ${p} 度` : `仰视 ${Math.abs(p)} 度`);

export const angleDescription = (s: AngleSettings): string =>
  `AI 多角度：${view(s.horizontalAngle)}，${pitch(s.pitchAngle)}，镜头距离 ${s.cameraDistance.toFixed(1)}，${s.wideAngle ? '广角' : '标准'}镜头`;

export const anglePrompt = (s: AngleSettings): string =>
  `基于参考图重新生成同一主体的新视角，保持主体、颜色、材质和画面风格一致，不要只做透视变形。${angleDescription(s)}。`;

export interface AnglePreview {
  perspective: number;
  rotateY: number;
  rotateX: number;
  scale: number;
}

export function anglePreview(s: AngleSettings): AnglePreview {
  const scale = 1.08 - 0.035 * s.cameraDistance - (s.wideAngle ? 0.08 : 0);
  return { perspective: 520, rotateY: -0.45 * s.horizontalAngle, rotateX: 0.35 * s.pitchAngle, scale: Math.min(1.08, Math.max(0.72, scale)) };
}

export const previewTransform = (p: AnglePreview): string =>
  `perspective(${p.perspective}px) rotateY(${p.rotateY}deg) rotateX(${p.rotateX}deg) scale(${p.scale})`;
