import { path } from '../../device/path';
import { del, get, post, put } from '../deviceRequest';

type Record_ = Record<string, unknown>;
const meeting = (id: string) => path`/api/meetings/${id}`;

export const documentOperations = {
  listPages: () => get('/api/pages'),
  createPage: (record: Record_) => post('/api/pages', record),
  getPage: (id: string) => get(path`/api/pages/${id}`),
  updatePage: (id: string, record: Record_) => put(path`/api/pages/${id}`, record),
  deletePage: (id: string) => del(path`/api/pages/${id}`),
  listPageVersions: (id: string) => get(path`/api/pages/${id}/versions`),
  snapshotPage: (id: string, record?: Record_) => post(path`/api/pages/${id}/versions`, record),
  restorePage: (id: string, version: string | number) => post(path`/api/pages/${id}/restore/${version}`),

  listMeetings: () => get('/api/meetings'),
  createMeeting: (record: Record_) => post('/api/meetings', record),
  getMeeting: (id: string) => get(meeting(id)),
  updateMeeting: (id: string, record: Record_) => put(meeting(id), record),
  deleteMeeting: (id: string) => del(meeting(id)),
  listMeetingSegments: (id: string) => get(`${meeting(id)}/segments`),
  appendMeetingSegment: (id: string, record: Record_) => post(`${meeting(id)}/segments`, record),
  clearMeetingSegments: (id: string) => del(`${meeting(id)}/segments`),
  listMeetingSpeakers: (id: string) => get(`${meeting(id)}/speakers`),
  summarizeMeeting: (id: string) => post(`${meeting(id)}/summarize`),
  setMeetingSpeaker: (id: string, speakerId: string, name: string) => put(`${meeting(id)}${path`/speakers/${speakerId}`}`, { name }),
};
