export interface Meeting {
  id: string;
  title?: string;
  status?: string;
  created_at?: string;
  summary?: string;
}

export interface Segment {
  id?: string;
  speaker_key?: string;
  text?: string;
}

export interface Speaker {
  speaker_key: string;
  name?: string;
}

export const STATUS_TEXT: Record<string, string> = { draft: '未开始', recording: '录制中', ended: '已结束' };

export const statusText = (status?: string) => (status ? STATUS_TEXT[status] ?? status : STATUS_TEXT.draft);

/** The speaker's name, else "说话人" and the key's trailing number plus one, else the key. */
export function speakerLabel(key: string | undefined, speakers: readonly Speaker[]): string {
  const name = speakers.find((s) => s.speaker_key === key)?.name;
  if (name) return name;
  if (!key) return '说话人';
  const number = /(\d+)$/.exec(key);
  return number ? `说话人${Number(number[1]) + 1}` : key;
}
