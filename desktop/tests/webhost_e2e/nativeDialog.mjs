// Answers a native file dialog of the pollux a WebKitWebDriver session started, with xdotool:
// types a path and Return, or closes it with Escape.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';

async function until(check) {
  for (let i = 0; i < 400; i++) {
    const value = await check();
    if (value) return value;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('condition never held');
}

// The program WebKitWebDriver started: its one child process.
export function polluxPid(driver) {
  const driverPid = driver.child.pid;
  const children = readdirSync(`/proc/${driverPid}/task`)
    .flatMap((task) => readFileSync(`/proc/${driverPid}/task/${task}/children`, 'utf8').trim().split(' '))
    .filter(Boolean);
  return children[0];
}

// The dialog is the one visible window of the program besides main (it has the toolkit's default
// title, the program's name).
export async function answerDialog(driver, typed) {
  const pollux = polluxPid(driver);
  const dialog = await until(() => {
    try {
      const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', pollux, '--classname', 'pollux'],
        { encoding: 'utf8' }).trim().split('\n');
      return ids.find((id) => execFileSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).trim() === 'pollux');
    } catch {
      return false;
    }
  });
  execFileSync('xdotool', ['windowraise', dialog, 'windowfocus', '--sync', dialog, 'sleep', '0.3']);
  if (typed === null) {
    execFileSync('xdotool', ['key', 'Escape']);
  } else {
    execFileSync('xdotool', ['key', 'ctrl+a', 'BackSpace']);
    execFileSync('xdotool', ['type', '--delay', '20', typed]);
    execFileSync('xdotool', ['key', 'Return']);
  }
}
