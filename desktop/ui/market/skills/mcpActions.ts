// Device calls of the MCP tab. Each ends by re-reading the server and skill lists.
import { api, markStale } from '../../shell/api';
import { errorText } from '../errorText';
import { connectError, connectRecord, type ConnectInput } from './catalogue';

export const refreshMcpLists = () => Promise.all([markStale('mcp-servers'), markStale('server-skills')]);

/** Connects a service; the answer is the refusal text, or null once it is connected. */
export async function connectServer(input: ConnectInput): Promise<string | null> {
  try {
    const refused = connectError(await api.addMCPServer(connectRecord(input)));
    return refused === null ? null : `连接失败:${refused}`;
  } catch (error) {
    return `连接失败:${errorText(error)}`;
  } finally {
    void refreshMcpLists();
  }
}

/** List operations whose failures are not shown: the list is read again either way. */
export async function quietly(call: () => Promise<unknown>): Promise<void> {
  try {
    await call();
  } catch {
    // the re-read list shows what the device holds
  } finally {
    await refreshMcpLists();
  }
}
