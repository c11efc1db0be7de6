// The agent editor's draft: read from an agent, written back as the device's agent body.
import { isAssistantCategory } from '../community/installed';

export interface AgentDraft {
  name: string;
  avatar: string;
  description: string;
  model: string;
  systemPrompt: string;
  temperature: number;
  openingMessage: string;
  questions: string[];
  category: string;
  tags: string;
  /** The agent's other tags, written back unchanged. */
  keptTags: Record<string, unknown>;
}

export const NEW_AGENT_NAME = '新数字员工';
export const DEFAULT_TEMPERATURE = 0.7;

export const emptyDraft = (): AgentDraft => ({
  name: NEW_AGENT_NAME,
  avatar: '🤖',
  description: '',
  model: '',
  systemPrompt: '',
  temperature: DEFAULT_TEMPERATURE,
  openingMessage: '',
  questions: [],
  category: '',
  tags: '',
  keptTags: {},
});

const VOICE_ENROLLMENT = ['voice-enrollment', 'qwen-voice-enrollment'];

/** Voice-enrollment models cannot chat; they count as the default model. */
export const isVoiceEnrollment = (model: string): boolean => VOICE_ENROLLMENT.includes(model.trim().toLowerCase());

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const record = (value: unknown): Record<string, unknown> => {
  if (typeof value === 'string') {
    try {
      return record(JSON.parse(value));
    } catch {
      return {};
    }
  }
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
};

const joinTags = (value: unknown): string =>
  Array.isArray(value) ? value.filter((tag) => typeof tag === 'string').join(', ') : text(value);

export function draftFromAgent(agent: Record<string, unknown>): AgentDraft {
  const params = record(agent.params);
  const opening = record(agent.opening);
  const tags = record(agent.tags);
  const category = [tags.category, tags.agent_category].find(isAssistantCategory) ?? '';
  const { category: _category, labels, ...keptTags } = tags;
  return {
    name: text(agent.name),
    avatar: text(agent.avatar) || '🤖',
    description: text(agent.description),
    model: isVoiceEnrollment(text(agent.model)) ? '' : text(agent.model),
    systemPrompt: text(agent.system_prompt),
    temperature: typeof params.temperature === 'number' ? params.temperature : DEFAULT_TEMPERATURE,
    openingMessage: text(opening.message),
    questions: Array.isArray(opening.questions) ? opening.questions.filter((q): q is string => typeof q === 'string') : [],
    category,
    tags: labels !== undefined ? joinTags(labels) : joinTags(tags.tags),
    keptTags,
  };
}

export function agentBody(draft: AgentDraft, skills?: readonly string[]): Record<string, unknown> {
  const labels = draft.tags
    .split(/[,，]/)
    .map((tag) => tag.trim())
    .filter(Boolean);
  const tags: Record<string, unknown> = { ...draft.keptTags, labels };
  if (isAssistantCategory(draft.category)) tags.category = draft.category;
  const body: Record<string, unknown> = {
    name: draft.name.trim() || NEW_AGENT_NAME,
    avatar: draft.avatar || '🤖',
    description: draft.description,
    model: isVoiceEnrollment(draft.model) ? '' : draft.model.trim(),
    system_prompt: draft.systemPrompt,
    params: { temperature: draft.temperature },
    opening: { message: draft.openingMessage, questions: draft.questions.filter((q) => q.trim() !== '') },
    tags,
  };
  if (skills) body.skills = [...skills];
  return body;
}

/** The twenty temperature steps 0.1 … 2.0. */
export const TEMPERATURE_STEPS = Array.from({ length: 20 }, (_, i) => Math.round((i + 1) * 10) / 100);

/** The avatar's stand-in letter: the name's first character, upper-cased. */
export const avatarLetter = (name: string): string => (Array.from(name.trim())[0] ?? '?').toUpperCase();

export const EMPLOYEE_BADGES: Record<string, string> = {
  'new-media-operator': '运营岗',
  'market-research': '研究结论型',
  'ops-copywriter': '文案输出型',
};
