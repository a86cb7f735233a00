// How long the page's own thread is kept busy while it opens large files,
// exports and packs, in Debian's Chromium: the longest task the page's
// thread ran, from a trace of the browser, by the thread's own time (what
// the page made it do, which a busy machine does not lengthen) and by the
// clock. The page keeps each below one frame time, 16 ms. Prints each
// case's median and worst over its runs, and the tasks of 50 ms and over
// (the browser's long tasks) by the thread's time; the idle page's figures
// first.
//   node bench/web/main_thread_bench.mjs [SITE_DIR, default build-web/site] [RUNS, default 3]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, runMain, startServer } from '../../tests/browser/lib.mjs';
import { manyFrames, median, readyPage } from './lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-web', 'site'));
const runs = Number(process.argv[3] ?? 3);
const largeBytes = 200 * 1024 * 1024;

// The page's renderer's main thread in a trace is the thread of that name
// that ran the most (the other renderers hold no page); its tasks are the
// outermost events there (a task, a message handled, ...).
function longestTasks(trace) {
  const events = JSON.parse(Buffer.from(trace).toString('utf8')).traceEvents;
  const mains = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  const byThread = new Map();
  for (const e of events) {
    const thread = `${e.pid}:${e.tid}`;
    if (e.ph === 'X' && mains.has(thread)) byThread.set(thread, [...(byThread.get(thread) ?? []), e]);
  }
  const busiest = [...byThread.values()].sort((a, b) => b.length - a.length)[0] ?? [];
  const tasks = [];
  for (const e of busiest.sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
    const last = tasks.at(-1);
    if (!last || e.ts >= last.ts + last.dur) tasks.push(e);
  }
  const ms = (micro) => (micro ?? 0) / 1000;
  return {
    thread: Math.max(0, ...tasks.map((e) => ms(e.tdur))),
    clock: Math.max(0, ...tasks.map((e) => ms(e.dur))),
    longTasks: tasks.filter((e) => ms(e.tdur) >= 50).length,
  };
}

// Runs `act` with the browser tracing, until `done` holds in the page,
// then half a second more for what the page does after (its lists, the
// overview).
async function measured(page, act, done) {
  await page.tracing.start({ categories: ['toplevel'] });
  await act();
  await page.waitForFunction(done, { timeout: 600000, polling: 50 });
  await new Promise((resolve) => setTimeout(resolve, 500));
  return longestTasks(await page.tracing.stop());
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
    const page = await readyPage(browser, origin);
    console.log(`${await browser.version()}, ${runs} runs each: the longest task of the page's thread`);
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
  console.log('  case                                     longest task: thread time (median, worst), clock (median, worst)');
  for (const [name, list] of results) {
    const thread = list.map((r) => r.thread), clock = list.map((r) => r.clock);
    console.log(`  ${name.padEnd(40)} ${ms(median(thread)).padStart(6)} ${ms(Math.max(...thread)).padStart(6)}  ` +
      `${ms(median(clock)).padStart(6)} ${ms(Math.max(...clock)).padStart(6)}; ` +
      `tasks of 50 ms and over: up to ${Math.max(...list.map((r) => r.longTasks))}`);
  }
}

runMain(main);
