// One template card: its cover (video on demand, lazy image hidden on failure, else the headline),
// output badge, title and employee chip.
import { useRef, useState } from 'react';
import { agentDisplayName, type AgentRecord } from '../shell/state';
import { COMING_SOON, coverRatio, isComingSoon, type Template } from './catalogue';
import { coverUrl } from './covers';

export const EMPLOYEE_FALLBACK = '数字员工';

interface CardProps {
  template: Template;
  agent: (AgentRecord & { avatar?: string }) | undefined;
  wide?: boolean;
  disabled: boolean;
  onOpen(template: Template): void;
}

function CoverVideo({ template, poster }: { template: Template; poster: string | undefined }) {
  const video = useRef<HTMLVideoElement>(null);
  const [src, setSrc] = useState<string>();
  const play = () => {
    setSrc((current) => current ?? coverUrl(template.cover.video));
    requestAnimationFrame(() => void video.current?.play().catch(() => {}));
  };
  const reset = () => {
    const element = video.current;
    if (!element) return;
    element.pause();
    element.currentTime = 0;
  };
  return (
    <video
      ref={video}
      data-testid="template-video"
      className="h-full w-full object-cover"
      src={src}
      poster={poster}
      muted
      loop
      playsInline
      preload="none"
      onPointerEnter={play}
      onPointerLeave={reset}
      onFocus={play}
      onBlur={reset}
    />
  );
}

function Cover({ template }: { template: Template }) {
  const [failed, setFailed] = useState(false);
  const image = coverUrl(template.cover.image);
  const headline = (
    <div className={`flex h-full w-full items-center justify-center p-4 text-center text-2xl font-bold ${template.cover.className}`}>{template.cover.headline}</div>
  );
  if (template.cover.video) return <CoverVideo template={template} poster={image} />;
  if (!image) return headline;
  return (
    <div className={`h-full w-full ${template.cover.className}`}>
      {!failed && <img data-testid="template-cover" src={image} alt="" loading="lazy" referrerPolicy="no-referrer" className="h-full w-full object-cover" onError={() => setFailed(true)} />}
    </div>
  );
}

function EmployeeChip({ agent }: { agent: CardProps['agent'] }) {
  const name = agent ? agentDisplayName(agent, EMPLOYEE_FALLBACK) : EMPLOYEE_FALLBACK;
  const avatar = agent?.avatar;
  const isPicture = !!avatar && /^(https?:|\/|data:image)/.test(avatar);
  return (
    <span className="inline-flex items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-xs text-muted-foreground">
      {isPicture ? <img src={avatar} alt="" className="h-4 w-4 rounded-full" referrerPolicy="no-referrer" /> : <span aria-hidden>{avatar || [...name][0]}</span>}
      {name}
    </span>
  );
}

export function TemplateCard({ template, agent, wide, disabled, onOpen }: CardProps) {
  const soon = isComingSoon(template);
  const ratio = wide ? 16 / 9 : coverRatio(template);
  return (
    <button
      type="button"
      data-testid="template-card"
      data-template={template.id}
      disabled={disabled || soon}
      onClick={() => onOpen(template)}
      className="group flex w-full flex-col overflow-hidden rounded-xl border border-border bg-card text-left text-card-foreground transition hover:shadow-md disabled:cursor-not-allowed disabled:opacity-70"
    >
      <div className="relative w-full overflow-hidden" style={{ aspectRatio: String(ratio) }}>
        <Cover template={template} />
        <span className="absolute left-2 top-2 rounded-md bg-white px-1.5 py-0.5 text-xs text-neutral-900 shadow">{template.output}</span>
        {soon && <span className="absolute right-2 top-2 rounded-md bg-black/60 px-1.5 py-0.5 text-xs text-white">{COMING_SOON}</span>}
      </div>
      <div className="flex flex-col gap-1 p-3">
        <span className="text-sm font-medium">{template.title}</span>
        {wide && template.summary && <span className="text-xs text-muted-foreground">{template.summary}</span>}
        <EmployeeChip agent={agent} />
      </div>
    </button>
  );
}
