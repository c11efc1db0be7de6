export interface LinkGrant {
  source: string;
  target: string;
  message_type: string;
}

/** What an app asks to create or ensure: a link without id and status. */
export interface LinkRequest {
  template: string;
  resource_type: string;
  resource: Record<string, unknown>;
  participants: string[];
  grants: LinkGrant[];
  [extra: string]: unknown;
}

export interface LinkRecord extends Partial<LinkRequest> {
  link_id: string;
  status: string;
}

/** The device calls the manager needs. */
export interface LinkOperations {
  listAppLinks(): Promise<unknown>;
  createAppLink(record: Record<string, unknown>): Promise<unknown>;
  updateAppLink(id: string, record: Record<string, unknown>): Promise<unknown>;
  revokeAppLink(id: string): Promise<unknown>;
}
