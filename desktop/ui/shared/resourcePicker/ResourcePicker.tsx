// The dialog that picks files from the device's resource library, with an upload of new ones.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { FileText, Film, Image as ImageIcon, Loader2, Upload } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { api, queries } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { FilePreviewDialog } from '../preview/FilePreviewDialog';
import { sizeText } from '../preview/kinds';
import { addLabel, footerText, listedResources, pickKind, PICKER_TEXT, type PickKind, type ResourceFile } from './pickerRules';

const CLICK_DELAY_MS = 180;

export interface ResourcePickerProps {
  /** Files already in the draft: shown as added, not pickable. */
  addedIds: string[];
  allowUpload?: boolean;
  /** The kinds listed and uploaded; documents and images (archives listed too) when absent. */
  kinds?: readonly PickKind[];
  onConfirm(files: ResourceFile[]): void;
  onClose(): void;
}

const PLAIN_UPLOADS: readonly PickKind[] = ['image', 'document'];

async function uploadAll(files: File[], kinds: readonly PickKind[]): Promise<string[]> {
  const accepted = files.filter((file) => kinds.includes(pickKind({ name: file.name, mime: file.type })));
  if (accepted.length < files.length) await dialogs.alert(PICKER_TEXT.uploadRefusedTitle, PICKER_TEXT.uploadRefusedText);
  const ids: string[] = [];
  for (const file of accepted) {
    try {
      const reply = (await api.uploadFile(file)) as { id?: unknown } | null;
      if (reply?.id !== undefined && reply.id !== null) ids.push(String(reply.id));
    } catch (error) {
      await dialogs.alert(PICKER_TEXT.uploadFailed, (error instanceof Error && error.message) || PICKER_TEXT.uploadFailedText);
    }
  }
  return ids;
}

export function ResourcePicker({ addedIds, allowUpload = true, kinds, onConfirm, onClose }: ResourcePickerProps) {
  const client = useQueryClient();
  const query = useQuery(queries.files());
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<string[]>([]);
  const [preview, setPreview] = useState<ResourceFile | null>(null);
  const [uploading, setUploading] = useState(false);
  const clickTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const uploadInput = useRef<HTMLInputElement>(null);
  const files = listedResources(query.data, search, kinds);
  const chosenFiles = listedResources(query.data, '', kinds).filter((file) => chosen.includes(file.id));
  // one object per opened preview: the dialog loads again whenever its file changes
  const previewFile = useMemo(() => preview && { fileId: preview.id, name: preview.name, mime: preview.mime, size: preview.size }, [preview]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      // an Escape that a dialog above (the file preview) already took is not the picker's
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      if (preview) setPreview(null);
      else if (!uploading) onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [preview, uploading, onClose]);
  useEffect(() => () => clearTimeout(clickTimer.current), []);

  const toggle = (id: string) => setChosen((list) => (list.includes(id) ? list.filter((x) => x !== id) : [...list, id]));
  // a double click previews instead of toggling
  const onCardClick = (file: ResourceFile) => {
    clearTimeout(clickTimer.current);
    clickTimer.current = setTimeout(() => toggle(file.id), CLICK_DELAY_MS);
  };
  const onCardDoubleClick = (file: ResourceFile) => {
    clearTimeout(clickTimer.current);
    setPreview(file);
  };

  const upload = async (list: File[]) => {
    setUploading(true);
    try {
      const ids = await uploadAll(list, kinds ?? PLAIN_UPLOADS);
      await client.invalidateQueries({ queryKey: queries.files().queryKey });
      setChosen((current) => [...current, ...ids.filter((id) => !current.includes(id) && !addedIds.includes(id))]);
    } finally {
      setUploading(false);
    }
  };

  const empty = query.isLoading ? PICKER_TEXT.loading : PICKER_TEXT.empty;
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40" role="dialog" aria-label={PICKER_TEXT.title}>
      <div data-testid="resource-picker" className="relative flex max-h-[80vh] w-[640px] max-w-[95vw] flex-col gap-3 rounded-xl border border-border bg-popover p-4 text-popover-foreground shadow-xl">
        <div>
          <h3 className="text-base font-semibold">{PICKER_TEXT.title}</h3>
          <p className="text-xs text-muted-foreground">{PICKER_TEXT.subtitle}</p>
        </div>
        <div className="flex gap-2">
          <input value={search} onChange={(event) => setSearch(event.target.value)} placeholder={PICKER_TEXT.search} className="min-w-0 flex-1 rounded-md border border-input bg-background px-2 py-1 text-sm outline-none" />
          {allowUpload && (
            <>
              <input ref={uploadInput} type="file" multiple hidden data-testid="resource-upload-input" onChange={(event) => {
                void upload(Array.from(event.target.files ?? []));
                event.target.value = '';
              }} />
              <button type="button" disabled={uploading} onClick={() => uploadInput.current?.click()} className="flex items-center gap-1 rounded-md border border-border px-2 py-1 text-sm hover:bg-muted disabled:opacity-50">
                {uploading ? <Loader2 className="h-3.5 w-3.5 animate-spin" /> : <Upload className="h-3.5 w-3.5" />}
                {PICKER_TEXT.upload}
              </button>
            </>
          )}
        </div>
        {files.length === 0 ? (
          <p className="py-8 text-center text-sm text-muted-foreground">{empty}</p>
        ) : (
          <ul className="grid min-h-0 grid-cols-2 gap-2 overflow-y-auto sm:grid-cols-4">
            {files.map((file) => {
              const added = addedIds.includes(file.id);
              const picked = chosen.includes(file.id);
              const kind = pickKind(file);
              const Icon = kind === 'image' ? ImageIcon : kind === 'video' ? Film : FileText;
              return (
                <li key={file.id}>
                  <button
                    type="button"
                    data-testid="resource-card"
                    data-file-id={file.id}
                    aria-pressed={picked}
                    disabled={added}
                    onClick={() => onCardClick(file)}
                    onDoubleClick={() => onCardDoubleClick(file)}
                    className={`flex w-full flex-col items-start gap-1 rounded-lg border p-2 text-left text-xs disabled:opacity-60 ${picked ? 'border-primary bg-primary/10' : 'border-border hover:bg-muted'}`}
                  >
                    <Icon className="h-5 w-5 text-muted-foreground" />
                    <span className="w-full truncate text-sm">{file.name}</span>
                    <span className="text-muted-foreground">{added ? PICKER_TEXT.added : sizeText(file.size)}</span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        <div className="flex items-center justify-between gap-2">
          <span data-testid="resource-footer" className="text-xs text-muted-foreground">{footerText(chosenFiles)}</span>
          <div className="flex gap-2">
            <button type="button" onClick={onClose} disabled={uploading} className="rounded-md border border-border px-3 py-1 text-sm hover:bg-muted">
              {PICKER_TEXT.cancel}
            </button>
            <button type="button" disabled={chosenFiles.length === 0} onClick={() => onConfirm(chosenFiles)} className="rounded-md bg-primary px-3 py-1 text-sm text-primary-foreground disabled:opacity-50">
              {addLabel(chosenFiles.length)}
            </button>
          </div>
        </div>
      </div>
      <FilePreviewDialog file={previewFile} open={preview !== null} onClose={() => setPreview(null)} />
    </div>
  );
}
