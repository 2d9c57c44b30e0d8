#!/usr/bin/env node
// The browser build's budgets in Debian's headless Chromium (WebGL 2 in SwiftShader), after
// `scripts/build web`:
//
//     node bench/web_page_cost.mjs [--runs 5] [--frames 300] [--gpu-process]
//
// - the page's download: index.html, the script, the WebAssembly and the packed data, each as gzip -9
//   sends it (the budget: 3 MB in all);
// - the first frame: milliseconds from the start of the page's load to the first frame drawn, of the
//   page opened as a player opens it (the boot's loading view) (the budget: 3 s);
// - a frame of the yard at 390 x 844 (a phone upright, one device pixel per CSS pixel): Level1 opened
//   directly, --no-vsync so that each frame waits until it is drawn, and Chromium asked not to hold
//   frames to a display's rate; the median frame the game reports (the budget: 16.7 ms).
//
// Each run starts a fresh Chromium with the flags the tests use (tests/web/browser.mjs), SwiftShader
// drawing in the browser process unless --gpu-process lets its GPU process draw. Prints each run, then
// the median and range of the runs; the machine's load before and after.
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { appDir, chromiumFlags, open, runEnd, serve } from '../tests/web/browser.mjs';
import { createRequire } from 'node:module';

const require = createRequire(join(appDir, '../../../tests/web/browser.mjs'));
const { chromium } = require('playwright-core');

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
};
const runs = option('--runs', 5), frames = option('--frames', 300);
const gpuProcess = process.argv.includes('--gpu-process');

const load = () => loadavg().map(l => l.toFixed(1)).join(' ');
const median = xs => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const describe = (xs, unit, digits = 1) =>
  `${median(xs).toFixed(digits)} ${unit} (${Math.min(...xs).toFixed(digits)} to ${Math.max(...xs).toFixed(digits)})`;

let total = 0;
for (const name of readdirSync(appDir).filter(n => /\.(html|js|wasm|data)$/.test(n)).sort()) {
  const bytes = readFileSync(join(appDir, name));
  const sent = gzipSync(bytes, { level: 9 }).length;
  total += sent;
  console.log(`download: ${name}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(sent / 1e6).toFixed(2)} MB compressed`);
}
console.log(`download: ${(total / 1e6).toFixed(2)} MB compressed in all`);

console.log(`load before: ${load()}`);
const server = await serve();
const firsts = [], costs = [];
for (let run = 1; run <= runs; ++run) {
  const flags = chromiumFlags(['--disable-frame-rate-limit', '--disable-gpu-vsync']).filter(f => !(gpuProcess && f === '--disable-gpu'));
  const browser = await chromium.launch({ executablePath: process.env.HF_CHROMIUM || '/usr/bin/chromium', headless: true, args: flags });
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
    const boot = await open(context, server, 'frames=10');
    await runEnd(boot);
    const first = await boot.evaluate(() => Module.firstFrameMs);
    const yard = await open(context, server, `scene=Level1&frames=${frames}&no-vsync`);
    const played = await runEnd(yard);
    const errors = boot.errors.concat(yard.errors);
    if (errors.length) throw new Error(errors.join('\n'));
    const line = played.output.find(l => l.startsWith('window: a frame costs'));
    const cost = Number(/costs ([\d.]+) ms/.exec(line || '')?.[1]);
    if (!first || !cost) throw new Error('no figures in the output:\n' + played.output.join('\n'));
    firsts.push(first);
    costs.push(cost);
    console.log(`run ${run}: first frame ${first.toFixed(0)} ms; ${line.replace('window: ', '')}`);
  } finally {
    await browser.close();
  }
}
server.close();
console.log(`load after: ${load()}`);
console.log(`first frame after the page's start: ${describe(firsts, 'ms', 0)}`);
console.log(`a frame of the yard at 390x844: ${describe(costs, 'ms')}`);
