// The reference to one conversation under one identity, captured when work on it starts.

export interface ConvRef {
  topicId: string;
  threadId: string;
  identity: string;
  /** Pending-record scope; the same text as the scoped key. */
  scope: string;
  /** Scoped key: identity and conversation key. */
  key: string;
  /** Conversation key: topic and thread. */
  convKey: string;
}
