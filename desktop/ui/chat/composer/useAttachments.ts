// The attachments of a session's draft: adding local files under the turn's rules, removing one.
import { useState } from 'react';
import { notices, useUiStore, type ChatComposerDraft } from '../../shell/state';
import type { AttachmentRef } from '../engine';
import type { FileContext } from '../../shared/documentText/extractText';
import type { ResourceFile } from '../../shared/resourcePicker/pickerRules';
import { readLocalFile } from './readLocalFiles';
import { resourceAttachment } from './resourceAttachment';
import { admit, applyRoom, countKinds, fileKind, type Candidate, type ImageRule } from './rules/limits';

interface Draft extends ChatComposerDraft {
  attachments?: AttachmentRef[];
  images?: string[];
  file_contexts?: FileContext[];
}

const kindOf = (a: AttachmentRef) => fileKind({ name: a.name ?? '', mime: a.mime ?? '' });
const heldKinds = (draft: Draft | undefined) => countKinds((draft?.attachments ?? []).map(kindOf));

function videoSeconds(file: File): Promise<number | undefined> {
  return new Promise((resolve) => {
    const video = document.createElement('video');
    const url = URL.createObjectURL(file);
    const done = (value: number | undefined) => {
      URL.revokeObjectURL(url);
      resolve(value);
    };
    video.preload = 'metadata';
    video.onloadedmetadata = () => done(Number.isFinite(video.duration) ? video.duration : undefined);
    video.onerror = () => done(undefined);
    video.src = url;
  });
}

async function candidates(files: File[]): Promise<(Candidate & { file: File })[]> {
  return Promise.all(
    files.map(async (file) => {
      const base = { file, name: file.name, mime: file.type, size: file.size };
      return fileKind(base) === 'video' ? { ...base, duration: await videoSeconds(file) } : base;
    }),
  );
}

const currentDraft = (key: string) => useUiStore.getState().chatComposerDrafts[key] as Draft | undefined;

export function useAttachments(draftKey: string, running: boolean, isImage?: ImageRule) {
  const [reading, setReading] = useState(0);

  const add = async (files: File[]) => {
    if (running || files.length === 0) return;
    setReading((n) => n + 1);
    try {
      const { accepted, notices: rejected } = admit(await candidates(files), heldKinds(currentDraft(draftKey)), isImage);
      for (const notice of rejected) notices.info(notice.title, notice.text);
      const read = await Promise.all(accepted.map((c) => readLocalFile(c.file, (title) => notices.info(title))));
      // another add may have run meanwhile: the room is taken again against the draft of now
      const draft = currentDraft(draftKey);
      const { kept, notice } = applyRoom(
        read.map((r) => ({ ...r, name: r.attachment.name ?? '', mime: r.attachment.mime ?? '' })),
        heldKinds(draft),
      );
      if (notice) notices.info(notice.title, notice.text);
      if (kept.length === 0) return;
      useUiStore.getState().setChatComposerDraft(draftKey, {
        ...draft,
        text: draft?.text ?? '',
        attachments: [...(draft?.attachments ?? []), ...kept.map((r) => r.attachment)],
        images: [...(draft?.images ?? []), ...kept.flatMap((r) => (r.image ? [r.image] : []))],
        file_contexts: [...(draft?.file_contexts ?? []), ...kept.flatMap((r) => (r.context ? [r.context] : []))],
      });
    } finally {
      setReading((n) => n - 1);
    }
  };

  // resources add no images and no file contexts; the rules run against the draft of now
  const addResources = (files: ResourceFile[]) => {
    if (running || files.length === 0) return;
    const draft = currentDraft(draftKey);
    const { accepted, notices: rejected } = admit(files, heldKinds(draft));
    for (const notice of rejected) notices.info(notice.title, notice.text);
    if (accepted.length === 0) return;
    useUiStore.getState().setChatComposerDraft(draftKey, {
      ...draft,
      text: draft?.text ?? '',
      attachments: [...(draft?.attachments ?? []), ...accepted.map((file) => resourceAttachment(file))],
    });
  };

  const remove = (id: string) => {
    const draft = currentDraft(draftKey);
    if (!draft) return;
    const gone = draft.attachments?.find((a) => a.id === id);
    const next = {
      ...draft,
      attachments: (draft.attachments ?? []).filter((a) => a.id !== id),
      images: (draft.images ?? []).filter((image) => image !== gone?.data_url),
      file_contexts: (draft.file_contexts ?? []).filter((c) => c.id !== gone?.context_id),
    };
    const store = useUiStore.getState();
    if (!next.text && next.attachments.length === 0) store.clearChatComposerDraft(draftKey);
    else store.setChatComposerDraft(draftKey, next);
  };

  return { add, addResources, remove, reading: reading > 0 };
}
