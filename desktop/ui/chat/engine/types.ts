// The in-memory message model of a conversation and the pieces it is made of.

export type Role = 'user' | 'assistant';
export type InterruptState = 'active' | 'staged' | 'expired';
export type PersistStatus = 'saving' | 'saved' | 'failed';
export type StepStatus = 'running' | 'success' | 'error';

export interface QuestionOptionLike {
  label?: string;
  value?: string;
  description?: string;
}

export interface QuestionLike {
  question?: string;
  header?: string;
  options?: QuestionOptionLike[];
  allow_other?: boolean;
  multi_select?: boolean;
  [key: string]: unknown;
}

export interface Interrupt {
  id: string;
  kind?: string;
  question?: string;
  questions?: QuestionLike[];
}

export interface ResumeMeta {
  conv_id?: string;
  agent_id?: string;
  system?: string;
  model?: string;
  workdir?: string;
  connection_ids?: string[];
  meeting_run_id?: string;
  assignment_id?: string;
}

export interface AttachmentRef {
  id?: string;
  source?: string;
  kind?: string;
  name?: string;
  mime?: string;
  size?: number;
  file_id?: string;
  context_id?: string;
  request_url?: string;
  preview_text?: string;
  data_url?: string;
  [key: string]: unknown;
}

export interface ToolStep {
  id: string;
  name: string;
  type?: string;
  args?: unknown;
  status: StepStatus;
  result?: unknown;
  render?: string;
  progress?: unknown;
  textAnchor?: string;
  reasoningAt?: number;
}

export interface ChatMessage {
  id: string;
  role: Role;
  content: string;
  createdAt: string;
  images?: string[];
  attachments?: AttachmentRef[];
  generatedImages?: string[];
  generatedVideos?: string[];
  tools?: ToolStep[];
  reasoning?: string;
  usage?: unknown;
  durationMs?: number;
  model?: string;
  name?: string;
  agentId?: string;
  avatar?: string;
  kind?: string;
  round?: string;
  supplementOf?: string;
  channelPlatform?: string;
  interrupt?: Interrupt;
  interruptState?: InterruptState;
  interruptResume?: ResumeMeta;
  productImageUploadResume?: ResumeMeta;
  pending?: boolean;
  runStartedAt?: string;
  persistStatus?: PersistStatus;
  persistError?: string;
}

export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export const isNonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';
