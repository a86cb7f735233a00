// The page's editing speed as a user meets it, in Debian's Chromium: a
// 640 x 480 frame replaced and the change undone (Ctrl+Z), each from the
// user's action (the picture chosen, the key pressed) to the frame painted
// (the page's 'noxa: change shown' measure), against one frame time
// (16 ms) and against the next frame of a set shown from the Right key
// ('noxa: frame shown'), which no change can beat; the same picture pasted
// (its bytes in memory, not a file the browser reads); the first
// replacement on a fresh page; and a set of 32,767 frames saved after one change against the
// time the page takes to read it (file chosen to first frame, 'noxa: first
// frame'): the change shown (the page shows the set as a save writes it, so
// the change writes the whole set once) and the save itself ('noxa: saved',
// a download of those bytes).
// Prints each case's median, fastest and slowest run.
//   node bench/web/edit_bench.mjs [SITE_DIR, default build-web/site] [RUNS, default 11]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, png, runMain, startServer } from '../../tests/browser/lib.mjs';
import { manyFrames, median, readyPage } from './lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-web', 'site'));
const runs = Number(process.argv[3] ?? 11);

// A TGP of `count` raw width x height frames whose words are word(x, y, frame).
function rawFrames(count, width, height, word) {
  const frameBytes = 16 + 2 * width * height;
  const bytes = Buffer.alloc(8 + count * frameBytes + 4 * count);
  bytes.write('NGS\0', 0, 'latin1');
  bytes.writeInt16LE(count, 6);
  for (let f = 0; f < count; ++f) {
    const at = 8 + f * frameBytes;
    bytes.writeInt16LE(width, at + 12);
    bytes.writeInt16LE(height, at + 14);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) bytes.writeUInt16LE(word(x, y, f), at + 16 + 2 * (y * width + x));
    }
    bytes.writeInt32LE(at, 8 + count * frameBytes + 4 * f);
  }
  return bytes;
}

const ms = (t) => `${t.toFixed(1)} ms`;
const report = (label, times) => console.log(`  ${label.padEnd(40)} median ${ms(median(times))}, fastest ${ms(Math.min(...times))}, slowest ${ms(Math.max(...times))}`);

const count = (page, name) => page.evaluate((n) => performance.getEntriesByName(n).length, name);
// The duration of measure `name` once there are more than `before`. The
// page tells when one comes (no polling at each frame, which would add its
// own work to the frames measured); a step that ends in a refusal of the
// page's (a line marked bad) in place of the measure stops the run with
// that line.
async function nextMeasure(page, name, before) {
  const waited = await page.evaluate((n, b, deadline) => new Promise((resolve) => {
    const lines = document.getElementById('messages');
    const done = (answer) => {
      observer.disconnect();
      refusals.disconnect();
      clearTimeout(timer);
      resolve(answer);
    };
    const check = () => {
      const all = performance.getEntriesByName(n);
      if (all.length > b) done({ duration: all.at(-1).duration });
    };
    const observer = new PerformanceObserver(check);
    observer.observe({ type: 'measure' });
    const refusals = new MutationObserver(() => {
      const bad = lines.querySelector('li.bad');
      if (bad) done({ lines: bad.textContent });
    });
    refusals.observe(lines, { childList: true, subtree: true });
    const timer = setTimeout(() => done({ lines: lines.innerText }), deadline);
    check();
  }), name, before, 300000);
  if (waited.duration === undefined) throw new Error(`no '${name}' came; the page says: ${waited.lines || 'nothing'}`);
  return waited.duration;
}

// A person's pause between two actions: each action starts with the page
// at rest, not while it still draws what followed the one before (its
// panels and lines, painted a frame after the change), which no one acting
// by hand ever meets.
const pause = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));

// Ctrl+Z after a person's pause: the time to the change shown.
async function undone(page) {
  const before = await count(page, 'noxa: change shown');
  await pause(page);
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  return nextMeasure(page, 'noxa: change shown', before);
}

async function open(page, file) {
  const before = await count(page, 'noxa: first frame');
  await (await page.$('#file-input')).uploadFile(file);
  return nextMeasure(page, 'noxa: first frame', before);
}

// The first replacement after a file opens, on a fresh browser each time,
// as a user meets it: the page loaded, the file shown, two seconds to pick
// the picture. The module's code is then as the page left it after loading
// (the page runs its editing code once while idle, so that it is compiled
// for speed by then).
async function firstReplacement(origin, frame, picture) {
  const browser = await launchChromium();
  try {
    const page = await readyPage(browser, origin);
    await open(page, frame);
    await page.click('#tab-edit');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 2000)));
    await (await page.$('#edit-replace')).uploadFile(picture);
    return await nextMeasure(page, 'noxa: change shown', 0);
  } finally {
    await browser.close();
  }
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'noxa-edit-bench-'));
  const frame = path.join(work, 'frame.tgp'), picture = path.join(work, 'picture.png'), many = path.join(work, 'many.taf');
  const two = path.join(work, 'two.tgp');
  fs.writeFileSync(frame, rawFrames(1, 640, 480, (x, y) => (x * 31 + y * 7) & 0xffff));
  fs.writeFileSync(two, rawFrames(2, 640, 480, (x, y, f) => (x * 31 + y * 7 + f * 1000) & 0xffff));
  fs.writeFileSync(picture, png(640, 480, 3, (x, y) => [x & 0xf8, y & 0xfc, (x ^ y) & 0xf8]));
  fs.writeFileSync(many, manyFrames(32767));
  const { server, origin } = await startServer({ '/': site });
  const browser = await launchChromium();
  try {
    const page = await readyPage(browser, origin);
    // Saves download into a folder of their own: one written over many.taf
    // would change the file the next run opens while the page reads it.
    const downloads = path.join(work, 'downloads');
    fs.mkdirSync(downloads);
    await (await page.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    page.on('dialog', (dialog) => dialog.accept());
    console.log(`${await browser.version()}, ${runs} runs each`);

    await open(page, frame);
    await page.click('#tab-edit');
    const edits = [], undos = [];
    for (let run = 0; run < runs; ++run) {
      const before = await count(page, 'noxa: change shown');
      await pause(page);
      await (await page.$('#edit-replace')).uploadFile(picture);
      edits.push(await nextMeasure(page, 'noxa: change shown', before));
      undos.push(await undone(page));
    }
    report('640 x 480 frame replaced, shown', edits);
    report('the replacement undone (Ctrl+Z), shown', undos);

    // The same picture pasted: its bytes are in memory, so what is left is
    // the change itself, without the browser's reading of a file chosen.
    const pasted = [];
    const pictureBytes = [...fs.readFileSync(picture)];
    for (let run = 0; run < runs; ++run) {
      const before = await count(page, 'noxa: change shown');
      await pause(page);
      await page.evaluate((bytes) => {
        const data = new DataTransfer();
        data.items.add(new File([Uint8Array.from(bytes)], 'picture.png', { type: 'image/png' }));
        document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
      }, pictureBytes);
      pasted.push(await nextMeasure(page, 'noxa: change shown', before));
      await undone(page);
    }
    report('the same picture pasted, shown', pasted);

    // What any frame the page shows takes from a key to the screen: the
    // next of two 640 x 480 frames (the Right key), the floor under a
    // change shown.
    await open(page, two);
    await page.click('#view');
    const steps = [];
    for (let run = 0; run < runs; ++run) {
      const before = await count(page, 'noxa: frame shown');
      await pause(page);
      await page.keyboard.press('ArrowRight');
      steps.push(await nextMeasure(page, 'noxa: frame shown', before));
    }
    report('the next 640 x 480 frame (Right), shown', steps);
    console.log(`  a replacement takes ${(median(edits) / median(steps)).toFixed(2)} x the next frame, ` +
      `a paste ${(median(pasted) / median(steps)).toFixed(2)} x, an undo ${(median(undos) / median(steps)).toFixed(2)} x`);
    const firsts = [];
    for (let run = 0; run < Math.min(runs, 5); ++run) firsts.push(await firstReplacement(origin, frame, picture));
    report('the first replacement, on a fresh page', firsts);

    const reads = [], changes = [], saves = [];
    for (let run = 0; run < Math.min(runs, 5); ++run) {
      reads.push(await open(page, many));
      await page.click('#tab-edit');
      const before = await count(page, 'noxa: change shown');
      await (await page.$('#edit-replace')).uploadFile(picture);
      changes.push(await nextMeasure(page, 'noxa: change shown', before));
      const saved = await count(page, 'noxa: saved');
      await page.click('#edit-save');
      saves.push(await nextMeasure(page, 'noxa: saved', saved));
    }
    report('32,767 frames read (chosen -> first frame)', reads);
    report('32,767 frames: frame 0 replaced, shown', changes);
    report('32,767 frames saved after one change', saves);
    console.log(`  the change and its save take ${((median(changes) + median(saves)) / median(reads)).toFixed(2)} x the time to read`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

runMain(main);
