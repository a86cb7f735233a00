// The browser page's speed as a user meets it, in Debian's Chromium: the
// time from files chosen to their first frame on screen (the page's
// 'noxa: first frame' measure), for each sample and for a set of 32,767
// distinct frames, beside the page's own weight, compressed as a web
// server sends it. Prints each case's median, fastest and slowest run.
//   node bench/web/page_bench.mjs [SITE_DIR, default build-web/site] [RUNS, default 11]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { launchChromium, runMain, startServer } from '../../tests/browser/lib.mjs';
import { manyFrames, median, readyPage } from './lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.resolve(process.argv[2] ?? path.join(root, 'build-web', 'site'));
const runs = Number(process.argv[3] ?? 11);

function siteWeight() {
  let raw = 0, gzip = 0, brotli = 0;
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) { walk(file); continue; }
      const bytes = fs.readFileSync(file);
      raw += bytes.length;
      gzip += zlib.gzipSync(bytes, { level: 9 }).length;
      brotli += zlib.brotliCompressSync(bytes).length;
    }
  };
  walk(site);
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  console.log(`the page's files: ${kb(raw)}, ${kb(gzip)} gzip -9, ${kb(brotli)} brotli`);
}

async function firstFrames(page, file) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const before = await page.evaluate(() => performance.getEntriesByName('noxa: first frame').length);
    await (await page.$('#file-input')).uploadFile(file);
    await page.waitForFunction((n) => performance.getEntriesByName('noxa: first frame').length > n, { timeout: 120000 }, before);
    times.push(await page.evaluate(() => performance.getEntriesByName('noxa: first frame').at(-1).duration));
  }
  return times;
}

async function main() {
  siteWeight();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'noxa-page-bench-'));
  const many = path.join(work, 'many.taf');
  fs.writeFileSync(many, manyFrames(32767));
  const cases = [...['sunset.tbf', 'ball.tgp', 'flames.taf', 'gem.taf'].map((n) => path.join(root, 'samples', n)), many];
  const { server, origin } = await startServer({ '/': site });
  const browser = await launchChromium();
  try {
    const page = await readyPage(browser, origin, 1280, 800);
    console.log(`${await browser.version()}, ${runs} runs each: file chosen -> first frame on screen`);
    for (const file of cases) {
      const times = await firstFrames(page, file);
      const ms = (t) => `${t.toFixed(1)} ms`;
      console.log(`  ${path.basename(file).padEnd(12)} median ${ms(median(times))}, fastest ${ms(Math.min(...times))}, slowest ${ms(Math.max(...times))}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

runMain(main);
