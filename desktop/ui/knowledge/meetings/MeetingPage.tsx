// One meeting: recording, the transcript by speaker, and the minutes.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Mic, Square } from 'lucide-react';
import { useState } from 'react';
import { api, queries } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { VirtualList } from '../common/VirtualList';
import { failureMessage } from '../common/failure';
import { readList } from '../common/records';
import { BackLink, Button } from '../common/ui';
import { StatusChip } from './StatusChip';
import { speakerLabel, type Meeting, type Segment, type Speaker } from './meetingRules';
import { useMeetingRecorder } from './useMeetingRecorder';

export function MeetingPage({ meetingId, onBack }: { meetingId: string; onBack(): void }) {
  const client = useQueryClient();
  const meetings = useQuery(queries.meetings());
  const meeting = readList<Meeting>(meetings.data, 'meetings', 'items').find((m) => m.id === meetingId);
  const segments = readList<Segment>(useQuery(queries.meetingSegments(meetingId)).data, 'segments', 'items');
  const speakers = readList<Speaker>(useQuery(queries.meetingSpeakers(meetingId)).data, 'speakers', 'items');
  const recorder = useMeetingRecorder(meetingId);
  const [summarising, setSummarising] = useState(false);
  const refreshList = () => client.invalidateQueries({ queryKey: queries.meetings().queryKey });

  async function setStatus(status: string, done: () => void) {
    try {
      await api.updateMeeting(meetingId, { status });
      await refreshList();
      done();
    } catch (error) {
      notices.error('录制状态更新失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function toggleRecording() {
    if (recorder.recording) {
      recorder.stop();
      await setStatus('ended', () => notices.success('录制已结束'));
      return;
    }
    if (!(await recorder.start())) return;
    await setStatus('recording', () => notices.success('已开始录制', '会议发言会自动转写'));
  }

  async function rename() {
    const answer = await dialogs.prompt('重命名会议', meeting?.title ?? '', { placeholder: '会议标题' });
    if (answer === null) return;
    try {
      await api.updateMeeting(meetingId, { title: answer.trim() || '未命名会议' });
      await refreshList();
      notices.success('重命名成功');
    } catch (error) {
      notices.error('重命名失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function renameSpeaker(key: string | undefined) {
    const shown = speakerLabel(key, speakers);
    const answer = await dialogs.prompt('重命名说话人', shown, { placeholder: '例如：王经理', message: '改名后该说话人的所有发言都会更新。' });
    if (answer === null || !key) return;
    try {
      await api.setMeetingSpeaker(meetingId, key, answer.trim() || shown);
      await client.invalidateQueries({ queryKey: queries.meetingSpeakers(meetingId).queryKey });
      notices.success('说话人已更新');
    } catch (error) {
      notices.error('更新说话人失败', failureMessage(error, '请稍后重试'));
    }
  }

  async function summarise() {
    setSummarising(true);
    try {
      await api.summarizeMeeting(meetingId);
      await refreshList();
      notices.success('会议总结已生成');
    } catch (error) {
      await dialogs.alert('生成总结失败', failureMessage(error, '请稍后重试'));
    } finally {
      setSummarising(false);
    }
  }

  const summary = meeting?.summary ?? '';
  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-6" data-testid="meeting-page">
      <BackLink label="返回会议列表" onClick={onBack} />
      <header className="flex items-center gap-3">
        <button type="button" title="点击重命名" className="truncate text-xl font-semibold hover:text-primary" onClick={rename}>
          {meeting?.title || '未命名会议'}
        </button>
        <StatusChip status={meeting?.status} />
        <Button tone={recorder.recording ? 'danger' : 'primary'} className="ml-auto" onClick={toggleRecording}>
          {recorder.recording ? <Square size={14} /> : <Mic size={14} />}
          {recorder.recording ? '结束录制' : '开始录制'}
        </Button>
      </header>
      <section className="rounded-lg border border-border p-4">
        <div className="flex items-center gap-2">
          <h2 className="text-sm font-semibold">实时转写</h2>
          {recorder.recording && <span className="animate-pulse text-xs text-red-500">录制中</span>}
        </div>
        <p className={`mt-1 text-xs ${recorder.error ? 'text-destructive' : 'text-muted-foreground'}`} data-testid="recorder-line">
          {recorder.error || '现场麦克风混录,每段约 15 秒转写并分辨说话人'}
        </p>
      </section>
      <section className="flex min-h-[200px] flex-col gap-2 rounded-lg border border-border p-4">
        <h2 className="text-sm font-semibold">
          转写记录 <span className="font-normal text-muted-foreground">{`${segments.length} 段`}</span>
        </h2>
        {segments.length === 0 ? (
          <p className="text-sm text-muted-foreground">开始录制后,现场发言会实时转写到这里,并按说话人分段。</p>
        ) : (
          <VirtualList
            items={segments}
            rowHeight={56}
            className="max-h-96"
            keyOf={(s) => String(s.id ?? `${s.speaker_key}:${s.text}`)}
            render={(s) => (
              <div className="flex h-full items-start gap-3 border-b border-border py-2 text-sm" data-segment>
                <button type="button" title="点击重命名说话人" className="shrink-0 rounded bg-accent px-2 py-0.5 text-xs font-medium" onClick={() => renameSpeaker(s.speaker_key)}>
                  {speakerLabel(s.speaker_key, speakers)}
                </button>
                <span className="line-clamp-2">{s.text}</span>
              </div>
            )}
          />
        )}
      </section>
      <section className="flex flex-col gap-2 rounded-lg border border-border p-4">
        <div className="flex items-center">
          <h2 className="mr-auto text-sm font-semibold">会议总结</h2>
          <Button disabled={summarising || segments.length === 0} onClick={summarise}>
            {summarising ? '生成中…' : summary ? '重新生成' : '生成总结'}
          </Button>
        </div>
        <p className="whitespace-pre-wrap text-sm text-muted-foreground" data-testid="meeting-summary">
          {summary ||
            (segments.length === 0
              ? '先录制会议,再点「生成总结」出纪要(概览 / 小结 / 待办)。'
              : '点右上角「生成总结」,从转写生成纪要(概览 / 小结 / 待办)。')}
        </p>
      </section>
    </div>
  );
}
