// The home tab: the greeting, the composer and the home tabs, in the brand's studio or classic layout;
// the classic layout's skill bar opens the supervisor's skills.
import { useEffect, useState } from 'react';
import { useBrandStore } from '../shell/session';
import { useUiStore } from '../shell/state';
import { HomeComposer } from './HomeComposer';
import { stageScale } from './homeSend';
import { classicTabs, HomeTabs, studioTabs } from './HomeTabs';
import { useHomeAgents } from './useMasterAgent';

export const STUDIO_SUBTITLE = '所思即所得';
export const CLASSIC_SUBTITLE = '今日事，我帮你完成';
export const CHOOSE_SKILL = '⌘ 选择技能';
export const SKILLS_LOADING = '正在加载 BOSS 技能';

function useStageScale(): number {
  const measure = () => stageScale(window.innerWidth, window.innerHeight);
  const [scale, setScale] = useState(measure);
  useEffect(() => {
    const onResize = () => setScale(measure());
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return scale;
}

const MASCOT_POSES = ['-rotate-12', 'rotate-6', '-rotate-3', 'rotate-12'];

function Studio({ brand }: { brand: string }) {
  const { agents, masterId } = useHomeAgents();
  const scale = useStageScale();
  return (
    <div data-testid="home-studio" className="flex h-full items-center justify-center overflow-auto bg-background text-foreground">
      <div className="flex w-full max-w-3xl flex-col items-center gap-6 p-6" style={{ transform: `scale(${scale})`, transformOrigin: 'top center' }}>
        <div className="text-center">
          <h1 className="text-3xl font-semibold">{brand}</h1>
          <p className="text-muted-foreground">{STUDIO_SUBTITLE}</p>
        </div>
        <div aria-hidden className="flex gap-4">
          {MASCOT_POSES.map((pose) => (
            <img key={pose} src="/brand/mascot-hero.png" alt="" className={`h-16 w-16 object-contain ${pose}`} />
          ))}
        </div>
        <HomeComposer agents={agents} masterId={masterId} studio />
        <HomeTabs tabs={studioTabs(brand)} />
      </div>
    </div>
  );
}

function Classic({ brand }: { brand: string }) {
  const { agents, masterId } = useHomeAgents();
  return (
    <div data-testid="home-classic" className="flex h-full items-center justify-center overflow-auto bg-background text-foreground">
      <div className="flex w-full max-w-3xl flex-col items-center gap-5 p-6">
        <div className="text-center">
          <h1 className="text-3xl font-semibold">{brand}</h1>
          <p className="text-muted-foreground">{CLASSIC_SUBTITLE}</p>
        </div>
        <img aria-hidden src="/brand/mascot-compact.png" alt="" className="h-20 w-20 object-contain" />
        <HomeComposer agents={agents} masterId={masterId} />
        <div className="flex w-full max-w-2xl items-center justify-between">
          <button
            type="button"
            data-testid="home-choose-skill"
            disabled={!masterId}
            title={masterId ? undefined : SKILLS_LOADING}
            onClick={() => masterId && useUiStore.getState().setSkillManagerOpen(true, masterId, null, 'Skills')}
            className="text-sm text-muted-foreground hover:text-foreground disabled:text-muted-foreground/50"
          >
            {CHOOSE_SKILL}
          </button>
          <HomeTabs tabs={classicTabs(brand)} />
        </div>
      </div>
    </div>
  );
}

export default function HomeScreen() {
  const brand = useBrandStore((s) => s.brand);
  return brand.layoutVariant === 'studio' ? <Studio brand={brand.name} /> : <Classic brand={brand.name} />;
}
