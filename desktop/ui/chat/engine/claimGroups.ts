// Several engines following one conversation id: each event object is handled by the first that
// claims it. The channel hands one frame object to every listener, so identity is the key.

export interface ClaimMember {
  claimedAny: boolean;
  standby: boolean;
  finished: boolean;
}

interface Group {
  members: Set<ClaimMember>;
  owners: WeakMap<object, ClaimMember>;
}

const groups = new Map<string, Group>();

export function joinClaimGroup(convId: string, member: ClaimMember): void {
  let group = groups.get(convId);
  if (!group) groups.set(convId, (group = { members: new Set(), owners: new WeakMap() }));
  group.members.add(member);
}

export function leaveClaimGroup(convId: string, member: ClaimMember): void {
  const group = groups.get(convId);
  if (!group) return;
  group.members.delete(member);
  if (!group.members.size) groups.delete(convId);
}

export type ClaimOutcome = 'mine' | 'standby' | 'restored' | 'skip';

/** Claims a frame: 'mine' to handle it, 'restored' after standby, 'standby' when it just went so, else 'skip'. */
export function claim(convId: string, member: ClaimMember, frame: object): ClaimOutcome {
  const group = groups.get(convId);
  if (!group) return 'mine';
  const owner = group.owners.get(frame);
  if (owner === member) return 'mine';
  if (owner) {
    if (member.claimedAny || member.standby) return 'skip';
    member.standby = true;
    return 'standby';
  }
  if (member.standby) {
    const othersActive = [...group.members].some((m) => m !== member && !m.standby && !m.finished && m.claimedAny);
    if (othersActive) return 'skip';
    member.standby = false;
    group.owners.set(frame, member);
    member.claimedAny = true;
    return 'restored';
  }
  group.owners.set(frame, member);
  member.claimedAny = true;
  return 'mine';
}

export const claimGroupCount = () => groups.size;
