// The page's one set of send queues, talking to the device's queue storage.
import { api } from '../../shell/api';
import { createSendQueues } from './sendQueue';

export const pageQueues = createSendQueues({
  list: (topicId) => api.listQueuedMessages(topicId),
  save: (topicId, itemId, record) => api.saveQueuedMessage(topicId, itemId, record),
  remove: (topicId, itemId) => api.deleteQueuedMessage(topicId, itemId),
  // never the message text: only that a storage call failed
  log: (text) => console.warn(text),
  now: () => Date.now(),
  random: () => Math.random(),
});
