// The calendar import: the desktop host writes the .ics file and opens it in the calendar program.
// It calls the host on its own (not through `invokeHost`): a failure is only the caller's to log.
import { invoke, isDesktopHost } from '@pollux/page';

/** Resolves to the written file's path; outside the desktop host nothing happens (undefined). */
export async function importIcs(dataB64: string, filename: string): Promise<string | undefined> {
  if (!isDesktopHost()) return undefined;
  return (await invoke('import_ics', { dataB64, filename })) as string;
}
