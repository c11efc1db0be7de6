import { describe, expect, it } from 'vitest';
import { claim, claimGroupCount, joinClaimGroup, leaveClaimGroup, type ClaimMember } from './claimGroups';

const member = (): ClaimMember => ({ claimedAny: false, standby: false, finished: false });

describe('claim groups', () => {
  it('hands each frame to the first claimer, stands the other by, and lets it back once alone', () => {
    const a = member();
    const b = member();
    joinClaimGroup('C', a);
    joinClaimGroup('C', b);
    const [f1, f2, f3] = [{}, {}, {}];
    expect([claim('C', a, f1), claim('C', b, f1)]).toEqual(['mine', 'standby']);
    expect([claim('C', a, f2), claim('C', b, f2)]).toEqual(['mine', 'skip']);
    a.finished = true;
    expect(claim('C', b, f3)).toBe('restored');
    expect(b.standby).toBe(false);
    expect(claim('C', b, f3)).toBe('mine');
    leaveClaimGroup('C', a);
    leaveClaimGroup('C', b);
    expect(claimGroupCount()).toBe(0);
  });

  it('an engine that claimed before never stands by', () => {
    const a = member();
    const b = member();
    joinClaimGroup('D', a);
    joinClaimGroup('D', b);
    const [f1, f2] = [{}, {}];
    claim('D', b, f1);
    expect([claim('D', a, f2), claim('D', b, f2)]).toEqual(['mine', 'skip']);
    expect(b.standby).toBe(false);
    leaveClaimGroup('D', a);
    leaveClaimGroup('D', b);
  });
});
