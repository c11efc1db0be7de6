// The chat area's public face for other areas.
export { useConversation } from './useConversation';
export { createPageConversation } from './pageEngine';
export { STEER_RETURN_ACTIONS, returnAction, type Conversation, type ChatMessage, type EngineInputs, type EngineView, type SteerOutcome } from './engine';
export { useAttachments } from './composer/useAttachments';
export { useDrops } from './composer/drop/useDrops';
export { DROP_TEXT } from './composer/drop/dropRules';
export { fileKind, admit } from './composer/rules/limits';
