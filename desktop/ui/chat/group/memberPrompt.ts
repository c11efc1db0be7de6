// Prompts the page writes for a group: each member's own system prompt and the supervisor's conclusion.
import { cutCodePoints } from '../../shared/text/cutCodePoints';
import { NO_DISCUSSION } from './texts';

export interface PromptMember {
  id: string;
  name: string;
  systemPrompt?: string;
}

export const DESCRIPTION_LENGTH = 80;

export const memberDescription = (member: PromptMember) => cutCodePoints(member.systemPrompt ?? '', DESCRIPTION_LENGTH);

export function memberPrompt(member: PromptMember, members: readonly PromptMember[]): string {
  const { name } = member;
  const names = members.map((m) => m.name).join('、');
  const base =
    `你正在一个多助理群聊中，你就是「${name}」本人。群成员：${names}。请只以「${name}」的身份发言，用「我」指代自己，不要用「${name}」这个称呼说自己，也不要把自己当成另一位成员（如「交给${name}」「调取给${name}使用」）；结合上文自然、简洁地回应；不要复述他人原话，不要在开头加自己的名字或冒号。` +
    '\n' +
    '当你需要用户在多个方案间选择、或需要用户明确确认/拍板（如“是否确认发布”“选哪个封面/账号”），**必须调用 ask_user 以卡片形式给出可点选的 options 让用户点选**，不要用纯文本罗列“请回复 1/2/3”。只有真正需要用户拍板的关键节点才用；能默认推进的就直接推进。';
  const persona = member.systemPrompt?.trim() ? member.systemPrompt : '';
  return persona ? `${base}\n\n# 你的人设\n${persona}` : base;
}

export function conclusionInput(userText: string, memberOutputs: readonly string[]): string {
  const record = memberOutputs.length ? memberOutputs.join('\n\n') : NO_DISCUSSION;
  return `用户需求:${userText}\n\n讨论记录:\n${record}\n\n请你作为主管综合各方观点:去重提炼、指出共识与分歧,给出可落地结论(要点 → 推荐方案 → 下一步)。用中文,不要逐字复述。`;
}

export const conclusionSystem = (title: string) => `你是群组『${title}』的主管,负责综合讨论给出可落地结论。`;
