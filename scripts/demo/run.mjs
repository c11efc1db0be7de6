#!/usr/bin/env node
// Usage: run.mjs <program> <port> <profile folder> [program arguments...]
// Starts the demo stack, prints the account, runs the program and ends the stack with it.
import { spawn } from 'node:child_process';
import { constants } from 'node:os';
import { startDemoStack } from './stack.mjs';

const [program, portText, profile, ...args] = process.argv.slice(2);
if (!program || !portText || !profile) {
  console.error('usage: run.mjs <program> <port> <profile folder> [program arguments...]');
  process.exit(2);
}

let stack;
try {
  stack = await startDemoStack({ port: Number(portText), profile });
} catch (error) {
  console.error(`demo services: ${error.message}`);
  process.exit(1);
}
const { phone, password } = stack.account;
console.log(`Demo services (Home, hub and the device) on ${stack.fake.url}.`);
console.log(`Sign in with ${phone} / ${password}.`);

const child = spawn(program, args, { env: stack.env, stdio: 'inherit' });
// Ctrl-C reaches the program too; the stack ends when the program does.
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => child.kill(signal));
const code = await new Promise((resolve) => {
  child.on('error', (error) => {
    console.error(`${program}: ${error.message}`);
    resolve(1);
  });
  child.on('exit', (status, signal) => resolve(status ?? 128 + (constants.signals[signal] ?? 0)));
});
await stack.fake.close();
process.exit(code);
