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

/// A PNG that Chromium wrote (8-bit RGB or RGBA, not interlaced) as { width, height, channels, pixels }.
export function decodePng(png) {
  const { inflateSync } = require('node:zlib');
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8), body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('not an 8-bit RGB(A) PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0, b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const paeth = () => { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); return pa <= pb && pa <= pc ? a : pb <= pc ? b : c; };
      const predicted = [0, a, b, (a + b) >> 1, paeth()][filter];
      pixels[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  return { width, height, channels, pixels };
}

/// How much two pictures of one size differ: the mean difference of their colour channels, 0 to 255.
export function difference(pngA, pngB) {
  const a = decodePng(pngA), b = decodePng(pngB);
  let sum = 0, n = 0;
  for (let i = 0; i < a.pixels.length; ++i) {
    if (a.channels === 4 && i % 4 === 3) continue;
    sum += Math.abs(a.pixels[i] - b.pixels[i]);
    ++n;
  }
  return sum / n;
}
