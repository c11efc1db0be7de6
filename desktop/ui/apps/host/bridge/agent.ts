import { api } from '../../../shell/api';
import { appToken, requireAppId, text } from './common';
import { errorShape } from '../../errorShape';
import type { BridgeMethod } from './types';

const STREAM_PATH = '/api/app-bridge/agent/stream';

export const agentMethods: Record<string, BridgeMethod> = {
  askAgent: async (params, context) => {
    const reply = (await api.askAgent({
      input: typeof params.input === 'string' ? params.input : '',
      app_id: requireAppId(context),
      agent_id: text(params.agentId),
      model: text(params.model),
      skills: params.skills,
      connection_ids: params.accountIds,
    })) as { answer?: unknown } | null;
    return reply?.answer;
  },

  agentStreamStart: async (params, context, deps) => {
    const { token } = await appToken(context, deps);
    const controller = new AbortController();
    context.streams.set(context.requestId, controller);
    const body = {
      input: params.input,
      context: params.context,
      tools: params.tools,
      model: params.model,
      skills: params.skills,
      agent_id: params.agentId,
      connection_ids: params.connectionIds,
    };
    try {
      await api.appBridgeStream(STREAM_PATH, body, token, context.postStream, controller.signal);
      return { done: true };
    } catch (error) {
      if (controller.signal.aborted) return { done: true, canceled: true };
      const message = errorShape(error).message;
      context.postStream('error', { error: message });
      return { done: true, error: message };
    } finally {
      context.streams.delete(context.requestId);
    }
  },

  agentToolResult: async (params, context, deps) => {
    const { token } = await appToken(context, deps);
    const body = { session_id: params.sessionId, call_id: params.callId, result: params.result };
    return api.appBridgeCall('POST', `${STREAM_PATH}/tool-result`, body, token);
  },

  agentStreamCancel: async (params, context, deps) => {
    const streamId = params.streamId;
    if (typeof streamId === 'string' || typeof streamId === 'number') context.streams.get(streamId)?.abort();
    if (params.sessionId) {
      try {
        const { token } = await appToken(context, deps);
        await api.appBridgeCall('POST', `${STREAM_PATH}/cancel`, { session_id: params.sessionId }, token);
      } catch {
        // the stream is already stopped on this side
      }
    }
    return { ok: true };
  },
};
