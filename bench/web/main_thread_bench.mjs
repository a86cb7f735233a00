// How long the page's own thread is kept busy while it opens large files,
// exports and packs, in Debian's Chromium: the longest stretch in which the
// page could run nothing else (a zero-delay timer that re-arms itself is the
// probe: the longest wait between two of its runs, less the browser's 4 ms
// clamp of such timers, is the longest task). The page keeps each below one
// frame time, 16 ms. Prints the longest block of each case, its runs'
// median and worst, and the count of tasks the browser itself calls long
// (50 ms and over); the idle page's figure first, which is what a busy
// machine alone costs.
//   node bench/web/main_thread_bench.mjs [SITE_DIR, default build-web/site] [RUNS, default 3]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPage, runMain, startServer } from '../../tests/browser/lib.mjs';
import { manyFrames, median } from './lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-web', 'site'));
const runs = Number(process.argv[3] ?? 3);
const largeBytes = 200 * 1024 * 1024;

// Started in the page before a case; `stop()` answers the longest block.
function startProbe() {
  const probe = { longest: 0, longTasks: 0, running: true };
  let last = performance.now();
  const tick = () => {
    const now = performance.now();
    probe.longest = Math.max(probe.longest, now - last - 4);
    last = now;
    if (probe.running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const observer = new PerformanceObserver((list) => { probe.longTasks += list.getEntries().length; });
  observer.observe({ type: 'longtask' });
  probe.stop = () => {
    probe.running = false;
    observer.disconnect();
    return { longest: Math.max(0, probe.longest), longTasks: probe.longTasks };
  };
  window.noxaProbe = probe;
}

// Runs `act` with the probe on, until `done` holds in the page, then half a
// second more for what the page does after (its lists, the overview).
async function measured(page, act, done) {
  await page.evaluate(startProbe);
  await act();
  await page.waitForFunction(done, { timeout: 600000, polling: 50 });
  await new Promise((resolve) => setTimeout(resolve, 500));
  return page.evaluate(() => window.noxaProbe.stop());
}

// The information panel names the file and, once it is read, says what it is or why it is not.
const openedCheck = (name) => new Function(`const lines = document.querySelector('#information-text').textContent.split('\\n');
  return lines[0] === 'File: ${name}' && lines.length > 1;`);

async function openFile(page, file) {
  await page.evaluate(() => document.querySelector('#tab-overview').click());
  return measured(page, async () => (await page.$('#file-input')).uploadFile(file), openedCheck(path.basename(file)));
}

async function exportZip(page) {
  await page.evaluate(() => {
    document.querySelector('#tab-export').click();
    document.querySelector('#export-results').replaceChildren();
  });
  return measured(page, () => page.click('button[data-export="framesZip"]'),
    () => document.querySelector('#export-results a') !== null);
}

async function packZip(page, zip) {
  await page.evaluate(() => {
    document.querySelector('#tab-pack').click();
    document.querySelector('#pack-results').replaceChildren();
  });
  await (await page.$('#pack-input')).uploadFile(zip);
  return measured(page, () => page.click('#pack-button'),
    () => document.querySelector('#pack-results li') !== null && !document.querySelector('#pack-button').disabled);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'noxa-main-thread-bench-'));
  const zeros = path.join(work, 'zeros.tgp'), signed = path.join(work, 'signed.tgp'), many = path.join(work, 'many.taf');
  const zip = path.join(work, 'many-taf.zip');
  fs.writeFileSync(zeros, Buffer.alloc(largeBytes));
  const withSignature = Buffer.alloc(largeBytes);
  withSignature.write('NGS\0', 0, 'latin1');
  fs.writeFileSync(signed, withSignature);
  fs.writeFileSync(many, manyFrames(32767));
  // The same cut short after its first frame: 32,766 problems to list.
  const damaged = path.join(work, 'damaged.taf');
  fs.writeFileSync(damaged, manyFrames(32767).subarray(0, 787 + 14 + 512 + 100));
  const { server, origin } = await startServer({ '/': site });
  const browser = await launchChromium();
  const results = new Map();
  const note = (name, result) => results.set(name, [...(results.get(name) ?? []), result]);
  try {
    const { page } = await openPage(browser, origin, []);
    await page.setViewport({ width: 1366, height: 768 });
    await page.goto(`${origin}/`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    console.log(`${await browser.version()}, ${runs} runs each: the longest block of the page's thread`);
    for (let run = 0; run < runs; ++run) {
      // What the machine itself allows: the page doing nothing for as long.
      note('nothing (the page idle, 2 s)', await measured(page, () => new Promise((resolve) => setTimeout(resolve, 1500)), () => true));
      note('open 200 MB of zeros', await openFile(page, zeros));
      note('open 200 MB, TGP signature', await openFile(page, signed));
      note('open 32,767 frames', await openFile(page, many));
      note('open 32,767 frames, all but one cut off', await openFile(page, damaged));
      note('export 32,767 frames (ZIP)', await exportZip(page));
      if (!fs.existsSync(zip)) {
        const bytes = await page.evaluate(async () => {
          const blob = await (await fetch(document.querySelector('#export-results a').href)).blob();
          const reader = new FileReader();
          return new Promise((resolve) => {
            reader.onload = () => resolve(reader.result.split(',')[1]);
            reader.readAsDataURL(blob);
          });
        });
        fs.writeFileSync(zip, Buffer.from(bytes, 'base64'));
      }
      note('pack the 32,767-frame ZIP', await packZip(page, zip));
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const ms = (t) => `${t.toFixed(0)} ms`;
  for (const [name, list] of results) {
    const longest = list.map((r) => r.longest);
    const longTasks = Math.max(...list.map((r) => r.longTasks));
    console.log(`  ${name.padEnd(40)} longest block: median ${ms(median(longest))}, worst ${ms(Math.max(...longest))}; ` +
      `tasks of 50 ms and over: up to ${longTasks}`);
  }
}

runMain(main);
