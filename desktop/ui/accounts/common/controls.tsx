import { type ComponentProps, type ReactNode, useId } from 'react';
import { AssetIcon, loginIcon } from '../../shell/layout/AssetIcon';

type InputProps = Omit<ComponentProps<'input'>, 'onChange' | 'value'> & {
  label: string;
  value: string;
  onChange: (value: string) => void;
  icon?: ReactNode;
  trailing?: ReactNode;
};

/** A labelled input whose change handler receives the text. */
export function TextField({ label, value, onChange, icon, trailing, className, ...input }: InputProps) {
  const generatedId = useId();
  const id = input.id ?? generatedId;
  return (
    <div className={`flex flex-col gap-1 text-sm text-muted-foreground ${className ?? ''}`}>
      <label htmlFor={id}>{label}</label>
      <span className="flex items-center gap-2 rounded-lg border border-border bg-background px-3 focus-within:border-primary">
        {icon && <span className="text-muted-foreground">{icon}</span>}
        <input
          {...input}
          id={id}
          value={value}
          onChange={(event) => onChange(event.target.value)}
          className="h-10 min-w-0 flex-1 bg-transparent text-foreground outline-none placeholder:text-muted-foreground"
        />
        {trailing}
      </span>
    </div>
  );
}

type PasswordProps = Omit<InputProps, 'type' | 'trailing'> & { shown: boolean; onToggleShown?: () => void };

/** A real password input; the eye button shows the text only while asked to. */
export function PasswordField({ shown, onToggleShown, ...props }: PasswordProps) {
  return (
    <TextField
      {...props}
      type={shown ? 'text' : 'password'}
      autoComplete={props.autoComplete ?? 'current-password'}
      trailing={
        onToggleShown && (
          <button
            type="button"
            aria-label={shown ? '隐藏密码' : '显示密码'}
            onClick={onToggleShown}
            className="text-muted-foreground hover:text-foreground"
          >
            <AssetIcon src={loginIcon(shown ? 'eye-off' : 'eye')} />
          </button>
        )
      }
    />
  );
}

type ButtonProps = ComponentProps<'button'> & { tone?: 'primary' | 'plain' | 'danger' | 'link' };

const TONES = {
  primary: 'h-10 rounded-lg bg-primary px-4 text-primary-foreground hover:opacity-90',
  plain: 'h-9 rounded-lg border border-border bg-background px-3 text-foreground hover:bg-accent',
  danger: 'h-9 rounded-lg bg-red-600 px-3 text-white hover:bg-red-700',
  link: 'text-link hover:underline',
} as const;

export function Button({ tone = 'primary', className, type = 'button', ...props }: ButtonProps) {
  return (
    <button
      type={type}
      {...props}
      className={`inline-flex items-center justify-center gap-1 text-sm transition disabled:cursor-not-allowed disabled:opacity-50 ${TONES[tone]} ${className ?? ''}`}
    />
  );
}

export function ErrorBox({ text }: { text: string }) {
  if (!text) return null;
  return (
    <p role="alert" className="rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-700 dark:border-red-900 dark:bg-red-950/60 dark:text-red-300">
      {text}
    </p>
  );
}

export function SuccessBox({ text }: { text: string }) {
  if (!text) return null;
  return (
    <p role="status" className="rounded-lg border border-emerald-200 bg-emerald-50 px-3 py-2 text-sm text-emerald-700 dark:border-emerald-900 dark:bg-emerald-950/60 dark:text-emerald-300">
      {text}
    </p>
  );
}
