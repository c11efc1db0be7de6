// A project's icon: typed as an emoji or address, or a picture cropped to 128 × 128 by clicking the preview.
import { ItemIcon } from '../community/ItemIcon';
import { CroppedImageInput } from '../ui/CroppedImageInput';
import { fieldClass } from '../ui/buttons';

export const AVATAR_LABEL = '头像（可选）：建议正方形，自动压缩为 128×128。';

interface IconFieldProps {
  kind: string;
  value: string;
  /** Assistants carry an avatar; the other kinds an icon. */
  what: '头像' | '图标';
  onChange(value: string): void;
}

export function IconField({ kind, value, what, onChange }: IconFieldProps) {
  return (
    // the text box first: a click on the surrounding label goes to it, not to the file chooser
    <div className="flex items-center gap-2">
      <input className={fieldClass} value={value} onChange={(event) => onChange(event.target.value)} />
      <CroppedImageInput what={what} reclampOnZoom testId="icon-file" onPicked={onChange}>
        {(open) => (
          <button type="button" aria-label={`裁剪${what}`} data-testid="icon-preview" className="shrink-0 rounded-lg hover:opacity-80" onClick={open}>
            <ItemIcon key={value} kind={kind} icon={value} size={36} />
          </button>
        )}
      </CroppedImageInput>
    </div>
  );
}
