import { useState } from 'react';
import { MeetingList } from './MeetingList';
import { MeetingPage } from './MeetingPage';

export function MeetingsScreen() {
  const [openId, setOpenId] = useState<string | null>(null);
  if (openId) return <MeetingPage key={openId} meetingId={openId} onBack={() => setOpenId(null)} />;
  return <MeetingList onOpen={setOpenId} onDeleted={(id) => id === openId && setOpenId(null)} />;
}
