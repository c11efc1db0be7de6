import { describe, expect, it } from 'vitest';
import { speakerLabel, statusText } from './meetingRules';

describe('meetings', () => {
  const speakers = [{ speaker_key: 'spk_1', name: '王经理' }, { speaker_key: 'spk_2', name: '' }];
  it.each([
    ['spk_1', '王经理'], ['spk_0', '说话人1'], ['spk_12', '说话人13'], ['spk_2', '说话人3'], ['host', 'host'], ['', '说话人'], [undefined, '说话人'],
  ])('speaker %j → %s', (key, label) => expect(speakerLabel(key, speakers)).toBe(label));

  it.each([['draft', '未开始'], ['recording', '录制中'], ['ended', '已结束'], ['paused', 'paused'], [undefined, '未开始']])(
    'status %j → %s', (status, text) => expect(statusText(status)).toBe(text));
});
