// The finished PPT export the device announces with an `artifact` event.
import { PPT_READY, PPT_STEP_NAME } from '../texts';
import type { ChatMessage } from '../types';
import type { ArtifactEvent } from '../events';

/** The assistant message for an artifact of the open topic, or undefined when it does not apply. */
export function artifactMessage(
  event: ArtifactEvent,
  topicId: string,
  newId: () => string,
  createdAt: string,
): ChatMessage | undefined {
  if (!topicId || event.topicId !== topicId || event.data === undefined || event.data === null) return undefined;
  return {
    id: newId(),
    role: 'assistant',
    content: PPT_READY,
    createdAt,
    tools: [{ id: `artifact-${newId()}`, name: PPT_STEP_NAME, render: 'file', result: event.data, status: 'success' }],
  };
}
