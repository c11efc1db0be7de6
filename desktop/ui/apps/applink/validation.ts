import { invalidRequest } from './AppLinkError';
import type { LinkRequest } from './linkTypes';

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isFilled = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** `resource_type` falls back to the resource's own `type`. */
function withResourceType(request: Record<string, unknown>): Record<string, unknown> {
  if (request.resource_type !== undefined) return request;
  const resource = request.resource;
  if (isObject(resource) && typeof resource.type === 'string') return { ...request, resource_type: resource.type };
  return request;
}

function checkParticipants(participants: unknown[]): void {
  const seen = new Set<string>();
  for (const participant of participants) {
    if (!isFilled(participant)) throw invalidRequest('参与应用不能为空');
    if (seen.has(participant)) throw invalidRequest('参与应用不能重复');
    seen.add(participant);
  }
}

function checkGrants(appId: string, grants: unknown[], participants: Set<string>): Set<string> {
  const named = new Set<string>();
  for (const grant of grants) {
    if (!isObject(grant) || !isFilled(grant.source) || !isFilled(grant.target) || !isFilled(grant.message_type)) {
      throw invalidRequest('授权端点和 Topic 不能为空');
    }
    if (grant.source === grant.target) throw invalidRequest('授权 source 和 target 必须不同');
    if (!participants.has(grant.source) || !participants.has(grant.target)) throw invalidRequest('授权端点必须是参与应用');
    if (grant.source !== appId && grant.target !== appId) throw invalidRequest('每条授权必须包含当前应用');
    named.add(grant.source).add(grant.target);
  }
  return named;
}

/** Checks a link request for the calling app, in a fixed order; gives the request with its resource type filled. */
export function validateLinkRequest(appId: unknown, input: unknown): LinkRequest {
  if (!isFilled(appId)) throw invalidRequest('当前应用 ID 不能为空');
  if (!isObject(input)) throw invalidRequest('链路请求不能为空');
  const request = withResourceType(input);
  if (!isFilled(request.template) || !isFilled(request.resource_type)) throw invalidRequest('链路模板和资源类型不能为空');
  if (!isObject(request.resource)) throw invalidRequest('链路资源必须是对象');
  const { participants, grants } = request;
  if (!Array.isArray(participants) || !Array.isArray(grants) || participants.length < 2 || grants.length === 0) {
    throw invalidRequest('链路必须包含参与者和授权');
  }
  checkParticipants(participants);
  const members = new Set(participants as string[]);
  if (!members.has(appId)) throw invalidRequest('链路必须包含当前应用');
  const named = checkGrants(appId, grants, members);
  if (named.size !== members.size || [...members].some((member) => !named.has(member))) {
    throw invalidRequest('参与应用必须恰好覆盖授权端点');
  }
  return request as LinkRequest;
}
