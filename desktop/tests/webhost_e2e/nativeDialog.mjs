// The program WebKitWebDriver started, and answering its native file dialogs with xdotool.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The program WebKitWebDriver started: its one child process.
export function polluxPid(driver) {
  const driverPid = driver.child.pid;
  const children = readdirSync(`/proc/${driverPid}/task`)
    .flatMap((task) => readFileSync(`/proc/${driverPid}/task/${task}/children`, 'utf8').trim().split(' '))
    .filter(Boolean);
  return children[0];
}

function visibleDialog(pollux) {
  try {
    const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', pollux, '--classname', 'pollux'], { encoding: 'utf8' }).trim().split('\n');
    return ids.find((id) => execFileSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).trim() === 'pollux');
  } catch {
    return undefined;
  }
}

// Types into the file dialog of this pollux (a path and Return), or closes it with Escape.
// The dialog is the one visible window of the program besides main (it has the toolkit's
// default title, the program's name).
export async function answerDialog(driver, typed) {
  const pollux = polluxPid(driver);
  let dialog;
  for (let i = 0; i < 400 && !dialog; i++) {
    dialog = visibleDialog(pollux);
    if (!dialog) await sleep(50);
  }
  if (!dialog) throw new Error('the native dialog never showed');
  execFileSync('xdotool', ['windowraise', dialog, 'windowfocus', '--sync', dialog, 'sleep', '0.3']);
  if (typed === null) {
    execFileSync('xdotool', ['key', 'Escape']);
  } else {
    execFileSync('xdotool', ['key', 'ctrl+a', 'BackSpace']);
    // a folder dialog opens its location entry on the first typed character: the next ones wait for it
    execFileSync('xdotool', ['type', typed.slice(0, 1)]);
    await sleep(500);
    // the location entry completes names inline as they are typed; a last character that matches
    // nothing, taken back, leaves exactly the typed path (taking back completes nothing)
    execFileSync('xdotool', ['type', '--delay', '20', `${typed.slice(1)} `]);
    execFileSync('xdotool', ['sleep', '0.3', 'key', 'BackSpace', 'sleep', '0.3', 'key', 'Return']);
  }
}
