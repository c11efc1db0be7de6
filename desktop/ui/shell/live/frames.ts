// The frames the page writes on the live socket, with their defaults filled in.

type Json = Record<string, unknown>;

export interface ReplyTarget {
  reply_message_id?: string;
  reply_thread_id?: string;
}

export interface RunOptions extends ReplyTarget {
  conv_id: string;
  topic_id?: string;
  model?: string;
  system?: string;
  skills?: string[];
  workdir?: string;
  agent_id?: string;
  user_id?: string;
  connection_ids?: string[];
  /** Sent only when asked for. */
  clear_connection_ids?: boolean;
  meeting_run_id?: string;
  assignment_id?: string;
}

export interface ChatInput extends RunOptions {
  input: string;
  images?: unknown[];
  attachments?: unknown[];
  file_contexts?: unknown[];
  history?: unknown[];
  deep_thinking?: boolean;
}

export interface ResumeInput extends RunOptions {
  interrupt_id: string;
  answer: unknown;
  attachments?: unknown[];
}

export interface SteerInput {
  conv_id: string;
  topic_id?: string;
  agent_id?: string;
  steer_id: string;
  input: string;
  file_contexts?: unknown[];
  attachments?: unknown[];
  reply_message_id?: string;
  expected_reply_message_id?: string;
}

function runFields(options: RunOptions): Json {
  const fields: Json = {
    conv_id: options.conv_id,
    topic_id: options.topic_id ?? '',
    model: options.model ?? '',
    system: options.system ?? '',
    skills: options.skills ?? [],
    workdir: options.workdir ?? '',
    agent_id: options.agent_id ?? 'default',
    user_id: options.user_id ?? 'default',
    connection_ids: options.connection_ids ?? [],
    meeting_run_id: options.meeting_run_id ?? '',
    assignment_id: options.assignment_id ?? '',
  };
  if (options.clear_connection_ids) fields.clear_connection_ids = true;
  if (options.reply_message_id) {
    fields.reply_message_id = options.reply_message_id;
    fields.reply_thread_id = options.reply_thread_id ?? '';
  }
  return fields;
}

export const pingFrame = (): Json => ({ type: 'ping' });

export const submitFrame = (input: string, agentId = 'default', userId = 'default'): Json => ({
  type: 'submit',
  input,
  agent_id: agentId,
  user_id: userId,
});

export function chatFrame(input: ChatInput, traceparent?: string): Json {
  const frame: Json = {
    type: 'chat',
    ...runFields(input),
    input: input.input,
    images: input.images ?? [],
    attachments: input.attachments ?? [],
    file_contexts: input.file_contexts ?? [],
    history: input.history ?? [],
    deep_thinking: input.deep_thinking ?? true,
  };
  if (traceparent) frame.traceparent = traceparent;
  return frame;
}

export function resumeFrame(input: ResumeInput, traceparent?: string): Json {
  const frame: Json = {
    type: 'chat.resume',
    ...runFields(input),
    interrupt_id: input.interrupt_id,
    answer: input.answer,
  };
  if (input.attachments?.length) frame.attachments = input.attachments;
  if (traceparent) frame.traceparent = traceparent;
  return frame;
}

export const steerFrame = (input: SteerInput): Json => ({
  type: 'chat.steer',
  conv_id: input.conv_id,
  topic_id: input.topic_id ?? '',
  agent_id: input.agent_id ?? 'default',
  steer_id: input.steer_id,
  input: input.input,
  file_contexts: input.file_contexts ?? [],
  attachments: input.attachments ?? [],
  reply_message_id: input.reply_message_id ?? '',
  expected_reply_message_id: input.expected_reply_message_id ?? '',
});

export const steerCancelFrame = (convId: string, steerId: string, topicId = ''): Json => ({
  type: 'chat.steer.cancel',
  conv_id: convId,
  topic_id: topicId,
  steer_id: steerId,
});

export const cancelConversationFrame = (convId: string): Json => ({ type: 'chat.cancel', conv_id: convId });
export const cancelTopicFrame = (topicId: string): Json => ({ type: 'chat.cancel', topic_id: topicId });
export const attachFrame = (topicId: string): Json => ({ type: 'chat.attach', topic_id: topicId });
