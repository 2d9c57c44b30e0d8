// The browser build in headless Chromium: it loads and plays without an error, fills the page in
// device pixels, plays a pointer script to the first sale and keeps the money over a reload, and a
// broken page fails with its reason. (Its screenshots are checked against the model by the C++
// suite's browser tests, tests/app/browser.)
import assert from 'node:assert/strict';
import { mkdtemp, readdir, rm, symlink } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { appDir, difference, launch, open, report, runEnd, serve } from './browser.mjs';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 };

/// Waits until the game has drawn `count` more frames (1/60 s of game time each with fixed-step), so
/// a test waits for game time however slowly the machine draws.
async function frames(page, count) {
  const from = await page.evaluate(() => Module.framesDrawn || 0);
  await page.waitForFunction(n => Module.framesDrawn >= n, from + count, { timeout: 120000, polling: 'raf' });
}

/// Opens the yard and waits for it to settle: the worker stands still, the camera has stopped.
async function openYard(context) {
  const page = await open(context, server, 'scene=Level1&fixed-step');
  await page.waitForFunction(() => globalThis.Module && Module.framesDrawn > 0, null, { timeout: 60000 });
  await frames(page, 60);
  return page;
}

test('the yard plays without an error, drawn in device pixels across the whole page', async () => {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 2 });
  const page = await open(context, server, 'scene=Level1&frames=30&fixed-step');
  const run = await runEnd(page);
  const printed = run.output.join('\n');
  assert.deepEqual(page.errors, []);
  assert.equal(run.status, 0, printed);
  assert.match(printed, /window: 780x1688 pixels/);
  assert.match(printed, /done: 30 frames, .* 0 errors/);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight] };
  });
  assert.deepEqual(canvas, { width: 780, height: 1688, css: [390, 844] });
  await context.close();
});

test('the canvas follows the page when the phone turns, in device pixels', async () => {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 3 });
  const page = await openYard(context);
  const drawable = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(await drawable(), [1170, 2532]);
  await page.setViewportSize({ width: 844, height: 390 });  // the phone turned on its side
  await frames(page, 5);
  assert.deepEqual(await drawable(), [2532, 1170]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a pointer script plays to the first sale, and the money it earned is there after a reload', async () => {
  const context = await browser.newContext(phone);
  // From a fresh save through the boot, as a player's first visit; the run's end saves, as quitting does.
  const page = await open(context, server, 'input=assets/input/walk_to_sale_phone.txt&fixed-step&seconds=47&report=-');
  const played = await runEnd(page, 600000);
  assert.deepEqual(page.errors, []);
  assert.equal(played.status, 0, played.output.join('\n'));
  const sold = report(played.output);
  assert.equal(sold.helicoptersSold, 1);
  assert.ok(sold.money >= 3000, `money ${sold.money} after the sale`);

  const copies = await page.evaluate(() => Module.hfStorage.copies);
  assert.ok(copies > 0, 'nothing was copied to the browser storage');
  // The pick-ups and the payment were heard: the browser decoded their clips, and none was unreadable.
  const decoded = await page.evaluate(() => Module.hfAudio.sounds.filter(Boolean).length);
  assert.ok(decoded >= 2, `${decoded} sounds decoded`);
  assert.deepEqual(played.output.filter(line => line.includes('audio:')), []);
  await page.goto(server.url + 'index.html?fixed-step&seconds=3&report=-');
  const reloaded = await runEnd(page);
  assert.deepEqual(page.errors, []);
  assert.equal(reloaded.status, 0, reloaded.output.join('\n'));
  const back = report(reloaded.output);
  assert.equal(back.scene, 'Boot');
  assert.equal(back.money, sold.money);
  await context.close();
});

test('a finger on the canvas brings up the joystick under it, and a second finger meanwhile does not', async () => {
  const context = await browser.newContext({ ...phone, hasTouch: true });
  const page = await openYard(context);
  // The picture around two points of the ground.
  const first = { x: 195, y: 690 }, second = { x: 300, y: 560 };
  const around = p => page.screenshot({ clip: { x: p.x - 60, y: p.y - 60, width: 120, height: 120 } });
  const before = [await around(first), await around(second)];

  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [first]);
  await touch('touchStart', [first, second]);
  await frames(page, 20);
  const held = [await around(first), await around(second)];
  await touch('touchEnd', [first]);
  await touch('touchEnd', []);
  const underFirst = difference(before[0], held[0]), underSecond = difference(before[1], held[1]);
  assert.ok(underFirst > 3 && underFirst > 10 * underSecond,
            `the picture changed by ${underFirst} under the first finger, by ${underSecond} under the second`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the arrow keys walk the worker and letting go stops it', async () => {
  const context = await browser.newContext(phone);
  const page = await openYard(context);
  // Bare ground: the camera follows the worker, so the yard moves past there while it walks.
  const ground = () => page.screenshot({ clip: { x: 240, y: 500, width: 120, height: 120 } });
  const still = await ground();
  await page.keyboard.down('ArrowUp');
  await frames(page, 30);
  const walking = await ground();
  await page.keyboard.up('ArrowUp');
  await frames(page, 90);  // it stops, and the camera eases after it
  const stopped = await ground();
  await frames(page, 30);
  const later = await ground();
  const walked = difference(still, walking), settled = difference(stopped, later);
  assert.ok(walked > 5 * settled && walked > 1, `the yard moved by ${walked} while walking, by ${settled} once stopped`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

/// The files of the data folder that the browser's IndexedDB holds (emscripten's IDBFS keeps each
/// file under its path in the database named after the folder).
const storedFiles = page => page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open('/data');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const db = request.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve([]);
    const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => resolve(keys.result.filter(k => !k.endsWith('/data')).sort());
    keys.onerror = () => reject(keys.error);
  };
}));

test('hiding the page, as a phone does when its player leaves, saves the game into the browser storage', async () => {
  const context = await browser.newContext(phone);
  const page = await openYard(context);
  await page.evaluate(() => Module.hfStorageIdle());
  assert.ok(!(await storedFiles(page)).includes('/data/gamedata.json'), 'saved before anything asked it to');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => Module.hfStorage.copies > 0 && !Module.hfStorage.running, null, { timeout: 30000 });
  assert.deepEqual(await storedFiles(page), ['/data/gamedata.json', '/data/prefs.json']);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a page that cannot load its game, or a command line the game refuses, fails with the reason', async () => {
  // The build without its packed assets.
  const dir = await mkdtemp(join(tmpdir(), 'hf-web-'));
  for (const name of await readdir(appDir)) if (!name.endsWith('.data')) await symlink(join(appDir, name), join(dir, name));
  const broken = await serve(dir);
  try {
    const context = await browser.newContext(phone);
    const page = await open(context, broken, 'frames=5');
    await page.waitForFunction(() => document.getElementById('status').className === 'error', null, { timeout: 60000 });
    assert.ok(page.errors.some(e => e.includes('helicopter-factory.data') && e.includes('404')), page.errors.join('\n'));
    assert.match(await page.textContent('#status'), /The game stopped/);

    const refused = await open(context, server, 'frames=5&seconds=2');
    const run = await runEnd(refused);
    assert.equal(run.status, 2);
    assert.ok(refused.errors.some(e => e.includes('--frames and --seconds')), refused.errors.join('\n'));
    assert.match(await refused.textContent('#status'), /status 2.*--frames and --seconds/);
    await context.close();
  } finally {
    broken.close();
    await rm(dir, { recursive: true });
  }
});
