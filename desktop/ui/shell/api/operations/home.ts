import { homeRequest } from '../../cloud/homeRequest';
import { path, queryText } from '../../device/path';
import { getHomeToken } from '../../session/tokens';

const home = <T = unknown>(route: string, method = 'GET', body?: unknown, signal?: AbortSignal) =>
  homeRequest<T>(route, { method, body, token: getHomeToken(), signal });

/** Orders and credits live on the Home service and use the Home token. */
export const homeOperations = {
  createPaymentOrder: (amount: number, clientOrderNo: string) =>
    home('/api/v1/payment/orders', 'POST', { amount, client_order_no: clientOrderNo }),
  getPaymentOrder: (orderNo: string, signal?: AbortSignal) => home(path`/api/v1/payment/orders/${orderNo}`, 'GET', undefined, signal),
  listPaymentOrders: async (page: number, pageSize: number, keyword?: string) => ({
    success: true as const,
    data: await home(`/api/v1/payment/orders${queryText({ p: page, page_size: pageSize, keyword: keyword?.trim() })}`),
  }),
  creditSummary: () => home('/api/v1/credit/summary'),
  creditLots: (page: number, pageSize: number) => home(`/api/v1/credit/lots${queryText({ p: page, page_size: pageSize })}`),
  creditUsage: (page: number, pageSize: number) => home(`/api/v1/credit/usage${queryText({ p: page, page_size: pageSize })}`),
};
