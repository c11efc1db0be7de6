// A button that opens a .zip expert package, checks it and hands it on; a bad package or a failing
// handler is told in the same "导入失败" alert.
import { useRef, useState } from 'react';
import { dialogs } from '../../shell/state';
import { errorText } from '../errorText';
import { readExpertZip, type ExpertPackage } from '../publishing/expertZip';

interface ExpertZipButtonProps {
  label: string;
  busyLabel: string;
  className: string;
  onExpert(expert: ExpertPackage): Promise<void>;
}

export function ExpertZipButton({ label, busyLabel, className, onExpert }: ExpertZipButtonProps) {
  const picker = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const take = async (file: File) => {
    setBusy(true);
    try {
      const read = readExpertZip(file.name, new Uint8Array(await file.arrayBuffer()));
      if (!read.ok) return void (await dialogs.alert('导入失败', read.message));
      await onExpert(read.value);
    } catch (error) {
      await dialogs.alert('导入失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <>
      <button type="button" className={className} disabled={busy} onClick={() => picker.current?.click()}>
        {busy ? busyLabel : label}
      </button>
      <input
        ref={picker}
        type="file"
        hidden
        accept=".zip,application/zip"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void take(file);
        }}
      />
    </>
  );
}
