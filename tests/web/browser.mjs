// Serves the browser build from 127.0.0.1 and opens it in Debian's headless Chromium (WebGL 2 through
// SwiftShader), collecting what the page prints and every error it meets.
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export const sourceDir = resolve(fileURLToPath(import.meta.url), '../../..');
export const appDir = process.env.HF_WEB_APP || join(sourceDir, 'build/web/app');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

/// A static file server for `dir` on 127.0.0.1 (a free port unless one is given); resolves to it once
/// it listens, with its address.
export function serve(dir = appDir, port = 0) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(dir, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      done(server);
    });
  });
}

/// Chromium's flags that work on this machine; as root it runs only without its sandbox.
export function chromiumFlags(extra = []) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags.concat(extra);
}

export async function launch(extraFlags = []) {
  // A fresh profile every time: no saved game or cache from an earlier run.
  return chromium.launch({ executablePath: process.env.HF_CHROMIUM || '/usr/bin/chromium', headless: true, args: chromiumFlags(extraFlags) });
}

/// Opens the game at `query` (the page's command line, "frames=90&scene=Level1") in a new page of
/// `context`. Resolves to the page, with `errors`: failed loads, JavaScript errors and the game's own
/// error lines, each as its message.
export async function open(context, server, query = '') {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push('JavaScript error: ' + error.message));
  page.on('console', message => { if (message.type() === 'error') page.errors.push('console: ' + message.text()); });
  page.on('requestfailed', request => page.errors.push('failed to load ' + request.url() + ': ' + request.failure().errorText));
  page.on('response', response => { if (response.status() >= 400) page.errors.push(`${response.url()}: HTTP ${response.status()}`); });
  await page.goto(server.url + 'index.html' + (query ? '?' + query : ''));
  return page;
}

/// Waits for the run to end (its frames or seconds done); resolves to its exit status and what it
/// printed, once the browser's storage has taken the last save.
export async function runEnd(page, timeoutMs = 300000) {
  await page.waitForFunction(() => globalThis.Module && Module.exitStatus !== undefined, null, { timeout: timeoutMs, polling: 100 });
  await page.evaluate(() => Module.hfStorageIdle());
  return page.evaluate(() => ({ status: Module.exitStatus, output: Module.output.slice() }));
}

/// The JSON report a run with report=- printed (standard output holds nothing else).
export function report(output) {
  const start = output.findIndex(line => line === '{');
  const end = output.lastIndexOf('}');
  if (start < 0 || end < start) throw new Error('no report in the output:\n' + output.join('\n'));
  return JSON.parse(output.slice(start, end + 1).join('\n'));
}
