// "填写模板变量": one field per variable; blank ones stay as written.
import { useState } from 'react';
import { PageDialog, buttonClass, primaryClass } from './PageDialog';

interface Props {
  variables: readonly string[];
  onCreate(values: Record<string, string>): void;
  onClose(): void;
}

export function TemplateVariablesDialog({ variables, onCreate, onClose }: Props) {
  const [values, setValues] = useState<Record<string, string>>({});
  const create = () => onCreate(values);
  return (
    <PageDialog title="填写模板变量" width={480} testId="template-variables-dialog" onClose={onClose}>
      <form
        className="flex flex-col gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          create();
        }}
      >
        {variables.map((name) => (
          <label key={name} className="flex flex-col gap-1 text-sm">
            <span>{name}</span>
            <input
              className="rounded-md border border-input bg-background px-2 py-1.5"
              placeholder={`{{${name}}}`}
              value={values[name] ?? ''}
              onChange={(event) => setValues({ ...values, [name]: event.target.value })}
            />
          </label>
        ))}
        <p className="text-xs text-muted-foreground">留空的变量会原样保留,之后仍可手动修改。</p>
        <div className="flex justify-end gap-2">
          <button type="button" className={buttonClass} onClick={onClose}>
            取消
          </button>
          <button type="submit" className={primaryClass}>
            创建画布
          </button>
        </div>
      </form>
    </PageDialog>
  );
}
