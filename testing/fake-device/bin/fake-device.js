#!/usr/bin/env node
// Starts the fake and prints {"url": ...} on one line; runs until killed.
import { startFakeDevice } from '../src/index.js';

const portArg = process.argv.indexOf('--port');
const port = portArg > 0 ? Number(process.argv[portArg + 1]) : 0;
const fake = await startFakeDevice({ port });
process.stdout.write(`${JSON.stringify({ url: fake.url })}\n`);
const stop = () => fake.close().then(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
