import type { RequestConfig } from '../../ai/models';
import { channelUrl } from '../channelUrl';
import { jsonBodyWithMedia, mediaSlot } from '../dataUrlBody';
import { checkSeedanceReferences, seedanceDuration, seedancePrompt, seedanceRatio, seedanceResolution, type ReferenceMedia } from './seedance';
import { videoBoolean } from './values';

const MAX_IMAGES = 9;
const MAX_CLIPS = 3;
const REMOTE = /^(https?:|asset:)\/\//i;

/** A reference: a remote address or asset id sent as it is, else bytes sent as a data URL. */
export interface SeedanceReference extends ReferenceMedia {
  url?: string;
  blob?: Blob;
}

type Kind = 'image' | 'video' | 'audio';
const MISSING: Record<Kind, string> = {
  image: '参考图读取失败，请换一张图片或重新上传',
  video: '参考视频必须是公网 URL、资产 ID，或本地已保存的视频',
  audio: '参考音频必须是公网 URL、资产 ID，或本地已保存的音频',
};

/** The POST for a Seedance task; its body is a Blob so big references are never copied whole. */
export async function seedanceTaskRequest(
  config: RequestConfig,
  prompt: string,
  images: SeedanceReference[],
  videos: SeedanceReference[],
  audio: SeedanceReference[],
): Promise<{ url: string; init: { method: 'POST'; headers: Record<string, string>; body: Blob } }> {
  checkSeedanceReferences(images, videos, audio);
  const media: Blob[] = [];
  const urlOf = (reference: SeedanceReference, kind: Kind): string => {
    if (reference.url && REMOTE.test(reference.url)) return reference.url;
    if (!reference.blob) throw new Error(MISSING[kind]);
    media.push(reference.blob);
    return mediaSlot(media.length - 1);
  };
  const kept = { images: images.slice(0, MAX_IMAGES), videos: videos.slice(0, MAX_CLIPS), audio: audio.slice(0, MAX_CLIPS) };
  const text = seedancePrompt(prompt, { images: kept.images.length, videos: kept.videos.length, audio: kept.audio.length });
  const content = [
    ...(text ? [{ type: 'text', text }] : []),
    ...kept.images.map((image) => ({ type: 'image_url', image_url: { url: urlOf(image, 'image') }, role: 'reference_image' })),
    ...kept.videos.map((video) => ({ type: 'video_url', video_url: { url: urlOf(video, 'video') }, role: 'reference_video' })),
    ...kept.audio.map((clip) => ({ type: 'audio_url', audio_url: { url: urlOf(clip, 'audio') }, role: 'reference_audio' })),
  ];
  if (!content.length) throw new Error('请输入视频提示词，或连接参考图片/视频/音频');
  const body = await jsonBodyWithMedia(
    {
      model: config.model,
      content,
      ratio: seedanceRatio(config.size, kept.images.length > 0),
      resolution: seedanceResolution(config.vquality),
      duration: seedanceDuration(config.videoSeconds),
      generate_audio: videoBoolean(config.videoGenerateAudio, true),
      watermark: videoBoolean(config.videoWatermark, false),
    },
    media,
  );
  return {
    url: channelUrl(config.baseUrl, '/contents/generations/tasks'),
    init: { method: 'POST', headers: { Authorization: `Bearer ${config.apiKey}`, 'Content-Type': 'application/json' }, body },
  };
}
