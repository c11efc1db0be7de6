// The picture at the start of the chat header: member faces for a multi conversation, the
// supervisor image for the supervisor, else the agent's own avatar (an image or an emoji).
import { Users } from 'lucide-react';

export const SUPERVISOR_AVATAR = '/digital-employees/boss.png';
const MAX_FACES = 4;

const isImage = (value: string) => /^(data:|https?:|\/)/.test(value);

function Face({ avatar, className }: { avatar?: string; className: string }) {
  if (avatar && isImage(avatar)) return <img src={avatar} alt="" className={`${className} object-cover`} />;
  return <span className={`${className} flex items-center justify-center bg-muted text-sm`}>{avatar || '🤖'}</span>;
}

export function HeaderAvatar({ multi, members, role, avatar }: { multi: boolean; members: { id: string; avatar?: string }[]; role?: string; avatar?: string }) {
  if (multi && members.length === 0) {
    return (
      <span data-testid="chat-header-avatar" className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-muted text-muted-foreground">
        <Users className="h-4 w-4" />
      </span>
    );
  }
  if (multi) {
    return (
      <span data-testid="chat-header-avatar" className="flex shrink-0 -space-x-2">
        {members.slice(0, MAX_FACES).map((member) => (
          <Face key={member.id} avatar={member.avatar} className="h-7 w-7 rounded-full border-2 border-background" />
        ))}
      </span>
    );
  }
  return <Face avatar={role === 'master' ? SUPERVISOR_AVATAR : avatar} className="h-7 w-7 shrink-0 rounded-full" />;
}
