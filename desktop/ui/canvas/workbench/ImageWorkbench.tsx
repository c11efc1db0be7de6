// "/image": prompt, reference pictures, the global image settings, parallel results and the records.
import { lazy, Suspense, useEffect, useState } from 'react';
import { notices } from '../../shell/state/toasts';
import { saveFileAs } from '../../shared/files/saveFile';
import { useAiConfig } from '../ai/configStore';
import { modelDisplayLabel } from '../ai/models';
import { assetStore } from '../assets/deviceAssets';
import { smallButtonClass } from '../pages/PageDialog';
import { readClipboardPictures } from './clipboardPictures';
import { Elapsed } from './Elapsed';
import type { ImageRecord, StoredPicture } from './imageRecords';
import {
  addReferenceFiles,
  clearWorkbench,
  deleteRecords,
  imageWorkbenchRun,
  loadImageRecords,
  moveReference,
  removeReference,
  reopenRecord,
  resultAsReference,
  retrySlot,
  startImageRun,
  takeAsset,
  useImageWorkbench,
} from './imageWorkbenchStore';
import { durationText } from './recordText';
import { RecordsPanel } from './RecordsPanel';
import { ReferenceGroup } from './ReferenceGroup';
import { ReferenceThumb } from './ReferenceThumb';
import { useStudioCommand } from './useStudioCommand';
import { WorkbenchPage } from './WorkbenchPage';

async function addToAssets(picture: StoredPicture, index: number, prompt: string) {
  await assetStore.getState().addAsset({ kind: 'image', title: `生成结果 ${index + 1}`, coverUrl: '', tags: [], source: '生图工作台', data: { dataUrl: picture.storageKey ? '' : picture.dataUrl, storageKey: picture.storageKey, width: picture.width, height: picture.height, bytes: picture.bytes, mimeType: picture.mimeType }, metadata: { source: 'image-page', prompt } });
  notices.success('已加入我的资产');
}

async function readClipboard() {
  const pictures = await readClipboardPictures();
  const n = pictures.length ? await addReferenceFiles(pictures) : 0;
  if (n) notices.success(`已读取 ${n} 张参考图`);
  else notices.info('剪切板里没有可读取的图片');
}

function References() {
  const references = useImageWorkbench((state) => state.references);
  return (
    <ReferenceGroup
      title="参考图"
      testId="image-references"
      tiles={references.map((reference, i) => ({ id: reference.id, label: `图片${i + 1}`, preview: <ReferenceThumb picture={reference} /> }))}
      empty="暂无参考图，可将图片拖到这里"
      dropping="松开即可添加参考图"
      accept="image/*"
      onFiles={(files) => void addReferenceFiles(files)}
      onMove={moveReference}
      onRemove={removeReference}
      onClipboard={() => void readClipboard()}
    />
  );
}

function Results() {
  const { slots, prompt, running, startedAt } = useImageWorkbench();
  if (!slots.length) return null;
  return (
    <section className="flex flex-col gap-2">
      {running && <Elapsed since={startedAt} />}
      <ul className="grid grid-cols-2 gap-3 md:grid-cols-3">
        {slots.map((slot, i) => (
          <li key={i} data-testid="image-slot" data-state={slot.state} className="flex flex-col gap-2 rounded-lg border border-border p-2 text-xs">
            {slot.state === 'pending' && <p className="py-10 text-center text-muted-foreground">生成中</p>}
            {slot.state === 'failed' && (
              <div className="flex flex-col items-center gap-2 py-6 text-center">
                <p className="font-medium text-destructive">生成失败</p>
                <p className="text-muted-foreground">{slot.error}</p>
                <button type="button" className={smallButtonClass} onClick={() => void retrySlot(i)}>
                  重试
                </button>
              </div>
            )}
            {slot.state === 'done' && (
              <>
                <img src={slot.value.dataUrl} alt="" className="w-full rounded object-contain" />
                <p className="text-muted-foreground">
                  {[slot.value.width && `${slot.value.width}×${slot.value.height}`, slot.value.bytes && `${Math.round(slot.value.bytes / 1024)} KB`, durationText(slot.value.durationMs ?? 0)].filter(Boolean).join(' · ')}
                </p>
                <div className="flex flex-wrap gap-1">
                  <button type="button" className={smallButtonClass} onClick={() => void addToAssets(slot.value, i, prompt)}>
                    添加到资产
                  </button>
                  <button type="button" className={smallButtonClass} onClick={() => void resultAsReference(slot.value, i)}>
                    加入参考图
                  </button>
                  <button type="button" className={smallButtonClass} onClick={() => void saveFileAs(slot.value.dataUrl, `image-${i + 1}.png`)}>
                    下载
                  </button>
                </div>
              </>
            )}
          </li>
        ))}
      </ul>
    </section>
  );
}

function ImageFacts({ record }: { record: ImageRecord }) {
  return (
    <>
      <span className="flex gap-1">
        {record.thumbnails.map((url, i) => (
          <img key={i} src={url} alt="" className="h-10 w-10 rounded object-cover" />
        ))}
      </span>
      <span className="flex flex-wrap gap-2 text-muted-foreground">
        <span>{`成功 ${record.successCount}`}</span>
        {record.failCount > 0 && <span className="text-destructive">{`失败 ${record.failCount}`}</span>}
        <span>{`${record.imageCount} 张`}</span>
        <span>{durationText(record.durationMs)}</span>
        <span>{record.time}</span>
      </span>
    </>
  );
}

function ImageRecords() {
  const records = useImageWorkbench((state) => state.records);
  const selected = useImageWorkbench((state) => state.selected);
  return (
    <RecordsPanel
      testId="image-records"
      records={records}
      selected={selected}
      onSelect={(ids) => useImageWorkbench.setState({ selected: ids })}
      onNew={clearWorkbench}
      onDelete={deleteRecords}
      onReopen={reopenRecord}
      facts={(record) => <ImageFacts record={record} />}
    />
  );
}

const AssetPickerDialog = lazy(() => import('../chrome/AssetPicker').then((module) => ({ default: module.AssetPickerDialog })));

function AssetPickerButton() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" className={smallButtonClass} onClick={() => setOpen(true)}>
        查看我的资产
      </button>
      {open && (
        <Suspense fallback={null}>
          <AssetPickerDialog onPick={takeAsset} onClose={() => setOpen(false)} />
        </Suspense>
      )}
    </>
  );
}

export default function ImageWorkbench() {
  useStudioCommand('image', imageWorkbenchRun);
  const ai = useAiConfig();
  const prompt = useImageWorkbench((state) => state.prompt);
  const running = useImageWorkbench((state) => state.running);
  useEffect(() => void loadImageRecords().catch(() => undefined), []);
  const start = async () => {
    const outcome = await startImageRun();
    if ('refused' in outcome) notices.error(outcome.refused);
  };
  return (
    <WorkbenchPage
      kind="image"
      heading="生图工作台"
      prompt={prompt}
      placeholder="描述画面主体、风格、构图、光线和用途"
      onPrompt={(text) => useImageWorkbench.setState({ prompt: text })}
      pickers={<AssetPickerButton />}
      references={<References />}
      summary={[modelDisplayLabel(ai, ai.imageModel) || '未选择模型', ai.size || 'auto', ai.quality || 'auto'].join(' · ')}
      running={running}
      onStart={() => void start()}
      result={<Results />}
      records={<ImageRecords />}
    />
  );
}
