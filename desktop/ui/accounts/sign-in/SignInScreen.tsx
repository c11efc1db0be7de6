import { Tabs } from 'radix-ui';
import { useBrandStore } from '../../shell/session';
import { useUiStore } from '../../shell/state';
import { Button } from '../common/controls';
import { LoginBackground } from './LoginBackground';
import { Mascot } from './Mascot';
import { PasswordResetPanel } from './PasswordResetPanel';
import { SignInFields } from './SignInFields';
import { type SignInForm, useSignInForm } from './useSignInForm';
import { useNarrowWindow } from './useNarrowWindow';

export const PARTNER_BRAND_CODE = 'pelora';

const MODE_CHIPS = { login: '密码登录', sms: '验证码登录', register: '注册', reset: '' } as const;

function ModeLinks({ form, forgotLabel }: { form: SignInForm; forgotLabel: string }) {
  if (form.mode === 'register') return null;
  return (
    <div className="flex items-center justify-between text-sm">
      <Button tone="link" onClick={() => form.switchMode('reset')}>
        {forgotLabel}
      </Button>
      <Button tone="link" onClick={() => form.switchMode(form.mode === 'sms' ? 'login' : 'sms')}>
        {form.mode === 'sms' ? '密码登录' : '验证码登录'}
      </Button>
    </div>
  );
}

function DefaultLayout({ form }: { form: SignInForm }) {
  const narrow = useNarrowWindow();
  const theme = useUiStore((state) => state.theme);
  const registering = form.mode === 'register';
  return (
    <div data-layout="default" className="relative isolate flex min-h-0 flex-1 items-center justify-center gap-12 overflow-auto p-6">
      <LoginBackground mode={theme} />
      {!narrow && <Mascot compact={false} />}
      <section className="w-full max-w-md rounded-2xl bg-card/90 p-8 text-card-foreground shadow-xl backdrop-blur">
        {form.mode === 'reset' ? (
          <PasswordResetPanel variant="default" onDone={form.finishReset} onBack={() => form.switchMode('login')} />
        ) : (
          <div className="flex flex-col gap-4">
            <div>
              <h1 className="text-2xl font-semibold text-foreground">欢迎回到 Quillmar</h1>
              <p className="mt-1 text-sm text-muted-foreground">两小步，马上就能见到你的伙伴</p>
            </div>
            <div className="flex items-center justify-between">
              <span className="rounded-full bg-secondary px-3 py-1 text-xs text-secondary-foreground">{MODE_CHIPS[form.mode]}</span>
              <Button tone="plain" onClick={() => form.switchMode(registering ? 'login' : 'register')}>
                {registering ? '密码登录' : '注册'}
              </Button>
            </div>
            <SignInFields form={form} submitLabel={registering ? '注册并继续' : '登录并继续'} />
            <ModeLinks form={form} forgotLabel="忘记密码？" />
            <p className="text-xs leading-5 text-muted-foreground">
              {registering ? (
                '手机号注册云账号后，下一步绑定/选择你的设备即可使用'
              ) : (
                <>
                  使用云端账号进行登录；
                  <br />
                  用云账号登录后，下一步选择或绑定要连接的设备
                </>
              )}
            </p>
          </div>
        )}
      </section>
      {narrow && <Mascot compact />}
    </div>
  );
}

function PartnerLayout({ form }: { form: SignInForm }) {
  const brand = useBrandStore((state) => state.brand);
  const registering = form.mode === 'register';
  return (
    <div data-layout="partner" className="flex min-h-0 flex-1 flex-col items-center justify-center gap-6 overflow-auto bg-muted p-6">
      <div className="flex flex-col items-center gap-2">
        {brand.branding.loginBrand && <img src={brand.branding.loginBrand} alt="" className="h-16" />}
        <h1 className="text-xl font-semibold text-foreground">{brand.name}</h1>
      </div>
      <section className="w-full max-w-sm rounded-xl bg-card p-6 text-card-foreground shadow">
        {form.mode === 'reset' ? (
          <PasswordResetPanel variant="partner" onDone={form.finishReset} onBack={() => form.switchMode('login')} />
        ) : (
          <div className="flex flex-col gap-4">
            <Tabs.Root value={registering ? 'register' : 'login'} onValueChange={(value) => form.switchMode(value === 'register' ? 'register' : 'login')}>
              <Tabs.List className="flex border-b border-border">
                {(['login', 'register'] as const).map((value) => (
                  <Tabs.Trigger
                    key={value}
                    value={value}
                    className="flex-1 pb-2 text-sm text-muted-foreground data-[state=active]:border-b-2 data-[state=active]:border-primary data-[state=active]:text-foreground"
                  >
                    {value === 'login' ? '登录' : '注册'}
                  </Tabs.Trigger>
                ))}
              </Tabs.List>
            </Tabs.Root>
            <SignInFields form={form} submitLabel={registering ? '注 册' : '登 录'} />
            <ModeLinks form={form} forgotLabel="忘记密码" />
          </div>
        )}
      </section>
    </div>
  );
}

/** The sign-in screen shown while the session is `anon`; success leaves it through the session status. */
export function SignInScreen() {
  const form = useSignInForm();
  const partner = useBrandStore((state) => state.brand.code) === PARTNER_BRAND_CODE;
  return (
    <div data-slot="sign-in" className="flex min-h-0 flex-1 flex-col">
      {partner ? <PartnerLayout form={form} /> : <DefaultLayout form={form} />}
    </div>
  );
}
