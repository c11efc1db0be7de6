import { path } from '../../device/path';
import { setAuthToken } from '../auth';
import { deviceRequest, get, post } from '../deviceRequest';

export interface DeviceUser {
  id: number | string;
  username?: string;
  display_name?: string;
  avatar?: string;
  [key: string]: unknown;
}

interface LoginReply {
  token?: string;
  user?: DeviceUser;
  error?: string;
}

// Sign-in calls answer a refused password with 401; that is never a case for token recovery.
// Some devices send the token without the user.
async function login(route: string, body: unknown): Promise<DeviceUser | undefined> {
  const reply = await post<LoginReply>(route, body, { bare: true });
  setAuthToken(reply?.token ?? '');
  return reply?.user ?? undefined;
}

async function register(body: unknown): Promise<DeviceUser> {
  const reply = await post<LoginReply>('/api/auth/register', body, { bare: true });
  if (!reply?.token || !reply.user) throw new Error(reply?.error || '注册成功，请用账号登录');
  setAuthToken(reply.token);
  return reply.user;
}

export const accountOperations = {
  login: (username: string, password: string) => login('/api/auth/login', { username, password }),
  register: (username: string, password: string) => register({ username, password }),
  smsLogin: (phone: string, code: string) => login('/api/auth/login/sms', { phone, code }),
  loginWithHomeToken: (token: string) => login('/api/auth/login/home-token', { token }),
  registerPhone: (phone: string, password: string, code: string, registerCode: string) =>
    register({ phone, password, code, register_code: registerCode }),
  sendSmsCode: (phone: string, oemCode: string) => post('/api/auth/sms/send', { phone, oem_code: oemCode }),
  me: async () => (await get<{ user?: DeviceUser }>('/api/auth/me'))?.user as DeviceUser,
  myDevices: () => get('/api/devices'),
  unbindDevice: (id: string) => post(path`/api/devices/${id}/unbind`),
  logout: async () => {
    try {
      await deviceRequest('POST', '/api/auth/logout');
    } finally {
      setAuthToken('');
    }
  },
};
