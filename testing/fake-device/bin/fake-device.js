#!/usr/bin/env node
// Starts the fake and prints {"url": ...} on one line (with --demo also {"account": ...}, the
// demo account to sign in with); runs until killed.
import { DEMO_ACCOUNT, startFakeDevice } from '../src/index.js';

const args = process.argv.slice(2);
const portArg = args.indexOf('--port');
const port = portArg >= 0 ? Number(args[portArg + 1]) : 0;
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  process.stderr.write(`--port needs a port number, got ${args[portArg + 1]}\n`);
  process.exit(2);
}
const demo = args.includes('--demo');
const fake = await startFakeDevice({ port, demo });
process.stdout.write(`${JSON.stringify({ url: fake.url, ...(demo ? { account: DEMO_ACCOUNT } : {}) })}\n`);
const stop = () => fake.close().then(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
