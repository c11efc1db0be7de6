import { accountOperations } from './operations/account';
import { appOperations } from './operations/apps';
import { conversationOperations } from './operations/conversations';
import { documentOperations } from './operations/documents';
import { fileOperations } from './operations/files';
import { generationOperations } from './operations/generation';
import { homeOperations } from './operations/home';
import { knowledgeOperations } from './operations/knowledge';
import { marketOperations } from './operations/market';
import { skillOperations } from './operations/skills';
import { systemOperations } from './operations/system';
import { taskOperations } from './operations/tasks';
import { audioSpeech, audioTranscribe, getTraceMedia, transcribeMeeting } from './audio';
import { appBridgeCall, appProxyCall } from './appCalls';
import { appBridgeStream } from './appStream';
import { uploadFile } from './uploads';

/** The named operations the pages call, one family per file. */
export const api = {
  ...accountOperations,
  ...conversationOperations,
  ...fileOperations,
  ...knowledgeOperations,
  ...documentOperations,
  ...generationOperations,
  ...taskOperations,
  ...appOperations,
  ...skillOperations,
  ...systemOperations,
  ...homeOperations,
  market: marketOperations,
  uploadFile,
  transcribeMeeting,
  audioTranscribe,
  audioSpeech,
  getTraceMedia,
  appBridgeCall,
  appProxyCall,
  appBridgeStream,
};
