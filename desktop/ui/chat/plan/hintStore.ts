// The plan hint's "dismissed", per topic, kept across reloads and windows.
import { readMark, writeMark } from '../marks/topicMarks';

export const PLAN_HINT_KEY = 'chat.planHintDismissed';

export const isHintDismissed = (topicId: string) => readMark(PLAN_HINT_KEY, topicId) === true;
export const dismissHint = (topicId: string) => writeMark(PLAN_HINT_KEY, topicId, true);
