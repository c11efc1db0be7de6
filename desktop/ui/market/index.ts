// What the shell uses of the market area. The shell imports this file only lazily.
export { default as SkillManagerDialog } from './skills/SkillManagerDialog';
export { default as CommunityPage } from './community/CommunityPage';
export { default as MyTeam } from './team/MyTeam';
export { default as CreateGroupDialog } from './team/CreateGroupDialog';
