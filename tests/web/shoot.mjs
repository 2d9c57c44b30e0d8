#!/usr/bin/env node
// Plays the browser build to the end of a run and writes what the page shows as a PNG:
//   node tests/web/shoot.mjs WIDTHxHEIGHT QUERY OUT.png
// QUERY is the page's command line ("scene=Level1&frames=90"); the run steps a fixed 1/60 s a frame.
// Prints what the run printed; exits with its status, or 1 with the error when the page fails.
import { writeFile } from 'node:fs/promises';
import { launch, open, runEnd, serve } from './browser.mjs';

const [size, query, out] = process.argv.slice(2);
const [width, height] = (size || '').split('x').map(Number);
if (!width || !height || query === undefined || !out) {
  console.error('usage: shoot.mjs WIDTHxHEIGHT QUERY OUT.png');
  process.exit(2);
}
const server = await serve();
const browser = await launch();
let status = 1;
try {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await open(context, server, query + (query ? '&' : '') + 'fixed-step');
  const run = await runEnd(page);
  console.log(run.output.join('\n'));
  await writeFile(out, await page.screenshot());
  if (page.errors.length) throw new Error(page.errors.join('\n'));
  status = run.status;
} catch (error) {
  console.error('error: ' + error.message);
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
