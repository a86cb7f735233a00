// Pack of 1,000 PNG pictures in the browser page (its Pack panel, in Debian's
// Chromium) beside noxatool pack of the same pictures on this machine: the
// time from the click to the file made, and noxatool's run from start to
// exit, one run of each in turn. Prints each one's median, fastest and
// slowest run, and their ratio.
//   node bench/web/pack_bench.mjs NOXATOOL [SITE_DIR, default build-web/site] [RUNS, default 5]

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPage, png, runMain, startServer } from '../../tests/browser/lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const noxatool = path.resolve(process.argv[2] ?? path.join(root, 'build', 'noxatool'));
const site = path.resolve(process.argv[3] ?? path.join(root, 'build-web', 'site'));
const runs = Number(process.argv[4] ?? 5);
const count = 1000, side = 96;

// A side x side RGB PNG of its own gradient: every picture differs.
const picture = (index) => png(side, side, 3, (x, y) => [(x * 8 + index) & 255, (y * 8) & 255, (index * 3) & 255]);

const summary = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], fastest: sorted[0], slowest: sorted.at(-1) };
};

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'noxa-pack-bench-'));
  const folder = path.join(work, 'pictures');
  fs.mkdirSync(folder);
  const files = [];
  for (let i = 0; i < count; ++i) {
    files.push(path.join(folder, `${String(i).padStart(4, '0')}.png`));
    fs.writeFileSync(files.at(-1), picture(i));
  }
  // One run of each in turn, so that both meet the same load of a shared machine.
  const tool = [], page = [];
  const packWithTool = () => {
    const begun = process.hrtime.bigint();
    const done = spawnSync(noxatool, ['pack', folder, '-o', path.join(work, 'tool.tgp'), '--overwrite'], { encoding: 'utf8' });
    if (done.status !== 0) throw new Error(`noxatool pack: ${done.stderr}`);
    tool.push(Number(process.hrtime.bigint() - begun) / 1e6);
  };
  const { server, origin } = await startServer({ '/': site });
  const browser = await launchChromium();
  try {
    const { page: tab } = await openPage(browser, origin, []);
    await tab.goto(`${origin}/`);
    await tab.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
    await tab.click('#tab-pack');
    await (await tab.$('#pack-input')).uploadFile(...files);
    for (let run = 0; run < runs; ++run) {
      packWithTool();
      await tab.$eval('#messages', (list) => list.replaceChildren());
      const begun = Date.now();
      await tab.click('#pack-button');
      await tab.waitForFunction(() => document.querySelector('#messages li') && !document.querySelector('#pack-button').disabled,
        { timeout: 600000, polling: 10 });
      page.push(Date.now() - begun);
    }
    const made = await tab.$eval('#messages li', (li) => li.textContent);
    console.log(`page: ${made}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const t = summary(tool), p = summary(page);
  console.log(`pack of ${count} PNG pictures of ${side} x ${side}, ${runs} runs`);
  console.log(`  noxatool   median ${t.median.toFixed(0)} ms (fastest ${t.fastest.toFixed(0)}, slowest ${t.slowest.toFixed(0)})`);
  console.log(`  the page   median ${p.median.toFixed(0)} ms (fastest ${p.fastest.toFixed(0)}, slowest ${p.slowest.toFixed(0)})`);
  console.log(`  the page takes ${(p.median / t.median).toFixed(2)} x noxatool's time`);
}

runMain(main);
