// "/video": prompt, reference pictures, videos and audio, the global video settings, the task's
// result and the records, which resume waiting when the page opens.
import { useEffect } from 'react';
import { notices } from '../../shell/state/toasts';
import { saveFileAs } from '../../shared/files/saveFile';
import { useAiConfig } from '../ai/configStore';
import { modelDisplayLabel } from '../ai/models';
import { assetStore } from '../assets/deviceAssets';
import { smallButtonClass } from '../pages/PageDialog';
import { settingsLabels } from '../settings/labels';
import { readClipboardPictures } from './clipboardPictures';
import { Elapsed } from './Elapsed';
import { durationText } from './recordText';
import { RecordsPanel } from './RecordsPanel';
import { ReferenceGroup } from './ReferenceGroup';
import { ReferenceThumb } from './ReferenceThumb';
import { REFERENCE_ACCEPT } from './references';
import { useStudioCommand } from './useStudioCommand';
import type { StoredClip, VideoRecord } from './videoRecords';
import {
  addVideoReferenceFiles,
  clearVideoWorkbench,
  deleteVideoRecords,
  loadVideoRecords,
  moveClip,
  movePicture,
  removeClip,
  removePicture,
  reopenVideoRecord,
  startVideoRun,
  useVideoWorkbench,
  videoWorkbenchRun,
  type ClipGroup,
} from './videoWorkbenchStore';
import { WorkbenchPage } from './WorkbenchPage';

const DROPPING = '松开即可上传参考资产';
const addFiles = (files: File[]) => void addVideoReferenceFiles(files);

async function readClipboard() {
  const pictures = await readClipboardPictures();
  if (!pictures.length) return notices.info('剪切板里没有可读取的图片');
  const files = pictures.map((blob, i) => new File([blob], `clipboard-${i + 1}.png`, { type: blob.type || 'image/png' }));
  const before = useVideoWorkbench.getState().images.length;
  await addVideoReferenceFiles(files);
  const n = useVideoWorkbench.getState().images.length - before;
  if (n) notices.success(`已读取 ${n} 张参考图`);
}

const CLIP_GROUPS: Array<{ group: ClipGroup; title: string; label: string; empty: string; testId: string }> = [
  { group: 'videos', title: '参考视频', label: '视频', empty: '暂无参考视频，可拖入文件，最多 3 个', testId: 'video-reference-videos' },
  { group: 'audio', title: '参考音频', label: '音频', empty: '暂无参考音频，可拖入文件，最多 3 个，mp3/wav，单个 15MB 内', testId: 'video-reference-audio' },
];

function References() {
  const { images, videos, audio } = useVideoWorkbench();
  const held = { videos, audio };
  return (
    <div className="flex flex-col gap-3">
      <ReferenceGroup
        title="参考图"
        testId="video-reference-images"
        tiles={images.map((image, i) => ({ id: image.id, label: `图片${i + 1}`, preview: <ReferenceThumb picture={image} /> }))}
        empty="暂无参考图，可拖入文件，最多 9 张"
        dropping={DROPPING}
        accept={REFERENCE_ACCEPT}
        onFiles={addFiles}
        onMove={movePicture}
        onRemove={removePicture}
        onClipboard={() => void readClipboard()}
      />
      {CLIP_GROUPS.map(({ group, title, label, empty, testId }) => (
        <ReferenceGroup
          key={group}
          title={title}
          testId={testId}
          tiles={held[group].map((clip, i) => ({
            id: clip.id,
            label: `${label}${i + 1}`,
            preview: <span className="flex h-16 w-24 items-center justify-center truncate rounded bg-muted px-1 text-muted-foreground">{clip.name || label}</span>,
          }))}
          empty={empty}
          dropping={DROPPING}
          accept={REFERENCE_ACCEPT}
          onFiles={addFiles}
          onMove={(id, step) => moveClip(group, id, step)}
          onRemove={(id) => removeClip(group, id)}
          removeLabel="移除"
        />
      ))}
    </div>
  );
}

async function addToAssets(video: StoredClip, prompt: string) {
  await assetStore.getState().addAsset({
    kind: 'video',
    title: '生成视频',
    coverUrl: '',
    tags: [],
    source: '视频创作台',
    data: { url: video.storageKey ? '' : video.url, storageKey: video.storageKey, width: video.width, height: video.height, bytes: video.bytes, mimeType: video.mimeType },
    metadata: { source: 'video-page', prompt },
  });
  notices.success('已加入我的资产');
}

async function download(video: StoredClip) {
  try {
    await saveFileAs(video.url, '生成视频.mp4');
  } catch {
    notices.error('视频保存失败');
  }
}

function Finished({ record, video }: { record: VideoRecord; video: StoredClip }) {
  const facts = [video.width && `${video.width}×${video.height}`, video.bytes && `${(video.bytes / 1024 / 1024).toFixed(1)} MB`, durationText(video.durationMs ?? 0)];
  return (
    <>
      <video src={video.url} controls className="max-h-[420px] w-full rounded bg-black" />
      <p className="text-muted-foreground">{facts.filter(Boolean).join(' · ')}</p>
      <div className="flex flex-wrap gap-1">
        <button type="button" className={smallButtonClass} onClick={() => void addToAssets(video, record.prompt)}>
          添加到资产
        </button>
        <button type="button" className={smallButtonClass} onClick={() => void download(video)}>
          下载
        </button>
      </div>
    </>
  );
}

function Result() {
  const { shown, records, running, startedAt } = useVideoWorkbench();
  const record = records.find((r) => r.id === shown);
  let body;
  if (record?.status === '成功' && record.video) body = <Finished record={record} video={record.video} />;
  else if (record?.status === '失败')
    body = (
      <div className="py-6 text-center">
        <p className="font-medium text-destructive">生成失败</p>
        <p className="text-muted-foreground">{record.error}</p>
      </div>
    );
  else if (record || running)
    body = (
      <div className="flex flex-col items-center gap-1 py-10">
        <p className="text-muted-foreground">生成中</p>
        <Elapsed since={record?.createdAt ?? startedAt} />
      </div>
    );
  else body = <p className="py-10 text-center text-muted-foreground">还没有生成视频</p>;
  return (
    <section data-testid="video-result" data-state={record?.status ?? (running ? '生成中' : '')} className="flex flex-col gap-2 rounded-lg border border-border p-3 text-xs">
      {body}
    </section>
  );
}

function VideoFacts({ record }: { record: VideoRecord }) {
  return (
    <span className="flex flex-wrap gap-2 text-muted-foreground">
      {record.size && <span>{record.size}</span>}
      {record.resolution && <span>{`${record.resolution}p`}</span>}
      {record.seconds && <span>{`${record.seconds}s`}</span>}
      <span className={record.status === '失败' ? 'text-destructive' : ''}>{record.status}</span>
      <span>{durationText(record.durationMs)}</span>
    </span>
  );
}

function VideoRecords() {
  const records = useVideoWorkbench((state) => state.records);
  const selected = useVideoWorkbench((state) => state.selected);
  return (
    <RecordsPanel
      testId="video-records"
      records={records}
      selected={selected}
      onSelect={(ids) => useVideoWorkbench.setState({ selected: ids })}
      onNew={clearVideoWorkbench}
      onDelete={deleteVideoRecords}
      onReopen={reopenVideoRecord}
      facts={(record) => <VideoFacts record={record} />}
    />
  );
}

export default function VideoWorkbench() {
  useStudioCommand('video', videoWorkbenchRun);
  const ai = useAiConfig();
  const prompt = useVideoWorkbench((state) => state.prompt);
  const running = useVideoWorkbench((state) => state.running);
  useEffect(() => void loadVideoRecords().catch(() => undefined), []);
  const start = async () => {
    const outcome = await startVideoRun();
    if ('refused' in outcome) notices.error(outcome.refused);
  };
  return (
    <WorkbenchPage
      kind="video"
      heading="视频创作台"
      prompt={prompt}
      placeholder="描述镜头运动、主体动作、场景氛围和画面风格"
      onPrompt={(text) => useVideoWorkbench.setState({ prompt: text })}
      references={<References />}
      summary={[modelDisplayLabel(ai, ai.videoModel) || '未选择模型', settingsLabels.videoSize(ai.size || 'auto'), settingsLabels.videoResolution(ai.vquality), settingsLabels.seconds(ai.videoSeconds)].join(' · ')}
      running={running}
      onStart={() => void start()}
      result={<Result />}
      records={<VideoRecords />}
    />
  );
}
