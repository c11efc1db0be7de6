// "/image": prompt, reference pictures, the global image settings, parallel results and the records.
import { useEffect, useRef, useState } from 'react';
import { notices } from '../../shell/state/toasts';
import { saveFileAs } from '../../shared/files/saveFile';
import { useAiConfig, useAiConfigStore } from '../ai/configStore';
import { modelDisplayLabel } from '../ai/models';
import { studioCommands, useStudioCommands } from '../agent/studioCommands';
import { assetStore } from '../assets/deviceAssets';
import { carryOutImageCommand } from './imageCommand';
import { buttonClass, primaryClass, smallButtonClass } from '../pages/PageDialog';
import { PromptLibraryPicker } from '../pages/PromptLibraryPicker';
import type { StoredPicture } from './imageRecords';
import { ImageRecordsPanel } from './ImageRecordsPanel';
import { addReferenceFiles, loadImageRecords, moveReference, removeReference, resultAsReference, retrySlot, startImageRun, useImageWorkbench } from './imageWorkbenchStore';
import { durationText } from './recordText';

async function addToAssets(picture: StoredPicture, index: number, prompt: string) {
  await assetStore.getState().addAsset({ kind: 'image', title: `生成结果 ${index + 1}`, coverUrl: '', tags: [], source: '生图工作台', data: { dataUrl: picture.storageKey ? '' : picture.dataUrl, storageKey: picture.storageKey, width: picture.width, height: picture.height, bytes: picture.bytes, mimeType: picture.mimeType }, metadata: { source: 'image-page', prompt } });
  notices.success('已加入我的资产');
}

function References() {
  const references = useImageWorkbench((state) => state.references);
  const [over, setOver] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const add = async (files: Blob[]) => {
    const n = await addReferenceFiles(files);
    return n;
  };
  return (
    <section
      data-testid="image-references"
      className={`flex flex-col gap-2 rounded-lg border p-3 ${over ? 'border-primary' : 'border-border'}`}
      onDragOver={(event) => {
        event.preventDefault();
        setOver(true);
      }}
      onDragLeave={() => setOver(false)}
      onDrop={(event) => {
        event.preventDefault();
        setOver(false);
        void add([...event.dataTransfer.files]);
      }}
    >
      <div className="flex items-center gap-2">
        <h2 className="text-sm font-semibold">参考图</h2>
        <button
          type="button"
          className={`${smallButtonClass} ml-auto`}
          onClick={async () => {
            const items = await navigator.clipboard.read().catch(() => []);
            const blobs = await Promise.all(items.flatMap((item) => item.types.filter((t) => t.startsWith('image/')).map((t) => item.getType(t))));
            const n = blobs.length ? await add(blobs) : 0;
            if (n) notices.success(`已读取 ${n} 张参考图`);
            else notices.info('剪切板里没有可读取的图片');
          }}
        >
          剪切板
        </button>
        <button type="button" className={smallButtonClass} onClick={() => input.current?.click()}>
          上传
        </button>
        <input
          ref={input}
          hidden
          type="file"
          accept="image/*"
          multiple
          data-testid="image-reference-input"
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = '';
            void add(files);
          }}
        />
      </div>
      {references.length === 0 ? (
        <p className="py-4 text-center text-xs text-muted-foreground">{over ? '松开即可添加参考图' : '暂无参考图，可将图片拖到这里'}</p>
      ) : (
        <ul className="flex flex-wrap gap-2">
          {references.map((reference, i) => (
            <li key={reference.id} className="flex flex-col items-center gap-1 text-xs">
              <img src={reference.dataUrl} alt="" className="h-16 w-16 rounded object-cover" />
              <span>{`图片${i + 1}`}</span>
              <span className="flex gap-1">
                <button type="button" aria-label="左移" className={smallButtonClass} onClick={() => moveReference(reference.id, -1)}>
                  ←
                </button>
                <button type="button" aria-label="右移" className={smallButtonClass} onClick={() => moveReference(reference.id, 1)}>
                  →
                </button>
                <button type="button" aria-label="移除参考图" title="移除参考图" className={smallButtonClass} onClick={() => removeReference(reference.id)}>
                  ✕
                </button>
              </span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function Elapsed({ since }: { since: number }) {
  const [now, setNow] = useState(Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return <span className="text-xs text-muted-foreground">{`等待 ${durationText(now - since)}`}</span>;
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

/** Each agent command is taken off the store and carried out once, also when it came before the page opened. */
let carriedNonce = 0;

function useAgentCommands() {
  const command = useStudioCommands((state) => state.imageCommand);
  useEffect(() => {
    if (!command || command.nonce <= carriedNonce) return;
    carriedNonce = command.nonce;
    studioCommands.getState().clearImageCommand();
    void carryOutImageCommand(command, {
      setPrompt: (prompt) => useImageWorkbench.setState({ prompt }),
      start: startImageRun,
      updateTask: studioCommands.getState().updateTask,
    });
  }, [command]);
}

export default function ImageWorkbench() {
  useAgentCommands();
  const ai = useAiConfig();
  const prompt = useImageWorkbench((state) => state.prompt);
  const running = useImageWorkbench((state) => state.running);
  const [picking, setPicking] = useState(false);
  useEffect(() => void loadImageRecords().catch(() => undefined), []);
  const start = async () => {
    const outcome = await startImageRun();
    if ('refused' in outcome) notices.error(outcome.refused);
  };
  return (
    <div data-testid="image-workbench" className="h-full overflow-y-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-6 px-6 py-8 lg:flex-row">
        <main className="flex min-w-0 flex-1 flex-col gap-4">
          <h1 className="text-2xl font-bold">生图工作台</h1>
          <label className="flex flex-col gap-1 text-sm">
            <span className="flex items-center gap-2">
              提示词
              <button type="button" className={`${smallButtonClass} ml-auto`} onClick={() => setPicking(true)}>
                查看提示词库
              </button>
            </span>
            <textarea
              data-testid="image-prompt"
              rows={4}
              className="rounded-md border border-input bg-background px-3 py-2"
              placeholder="描述画面主体、风格、构图、光线和用途"
              value={prompt}
              onChange={(event) => useImageWorkbench.setState({ prompt: event.target.value })}
            />
          </label>
          <References />
          <div className="flex flex-wrap items-center gap-2 text-sm">
            <span data-testid="image-settings-summary" className="text-muted-foreground">
              {[modelDisplayLabel(ai, ai.imageModel) || '未选择模型', ai.size || 'auto', ai.quality || 'auto'].join(' · ')}
            </span>
            <button type="button" className={buttonClass} onClick={() => useAiConfigStore.getState().openConfigDialog()}>
              调整
            </button>
            <button type="button" className={`${primaryClass} ml-auto`} disabled={running} onClick={() => void start()}>
              {running ? '生成中' : '开始生成'}
            </button>
          </div>
          <Results />
        </main>
        <ImageRecordsPanel />
      </div>
      {picking && <PromptLibraryPicker onUse={(text) => useImageWorkbench.setState({ prompt: text })} onClose={() => setPicking(false)} />}
    </div>
  );
}
