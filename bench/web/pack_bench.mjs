// Pack of 1,000 PNG pictures in the browser page (its Pack panel, in Debian's
// Chromium) beside noxatool pack of the same pictures on this machine: the
// page from the click to the file made, noxatool from start to exit. They
// run in turn, round after round, so that a change in the machine's load
// touches each alike. noxatool packs on one thread (pack has no --jobs); the
// page's pack runs in its worker and a helper worker. Prints each one's
// median, fastest and slowest run on the clock, which the ratio is taken
// of, and in processor time (noxatool's process; every process of the
// browser's, which the page's workers run in, and which reads the files);
// the machine's load; and whether the page's file has noxatool's bytes.
// --before OLD_SITE runs an older build of the page too, in the same rounds.
//   node bench/web/pack_bench.mjs NOXATOOL [SITE_DIR, default build-web/site] [ROUNDS, default 5] [--before OLD_SITE]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, openPage, png, runMain, startServer } from '../../tests/browser/lib.mjs';
import { median, timedTool, treeSeconds } from './lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const beforeAt = args.indexOf('--before');
const before = beforeAt < 0 ? null : path.resolve(args.splice(beforeAt, 2)[1]);
const noxatool = path.resolve(args[0] ?? path.join(root, 'build', 'noxatool'));
const site = path.resolve(args[1] ?? path.join(root, 'build-web', 'site'));
const rounds = Number(args[2] ?? 5);
const count = 1000, side = 96;

// A side x side RGB PNG of its own gradient: every picture differs.
const picture = (index) => png(side, side, 3, (x, y) => [(x * 8 + index) & 255, (y * 8) & 255, (index * 3) & 255]);

const summary = (times) => ({ median: median(times), fastest: Math.min(...times), slowest: Math.max(...times) });
const line = (label, times) => {
  const s = summary(times);
  console.log(`  ${label.padEnd(22)} median ${s.median.toFixed(0)} ms (fastest ${s.fastest.toFixed(0)}, slowest ${s.slowest.toFixed(0)})`);
};

// A tab of the page at `site` with the pictures chosen in its Pack panel.
async function openPack(browser, site, files) {
  const { server, origin } = await startServer({ '/': site });
  const { page: tab } = await openPage(browser, origin, []);
  await tab.goto(`${origin}/`);
  await tab.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  await tab.click('#tab-pack');
  await (await tab.$('#pack-input')).uploadFile(...files);
  return { server, tab };
}

// One pack on `page`, timed, its bytes held to `toolBytes`.
async function packOnPage(browser, page, toolBytes) {
  const { tab } = page;
  // A tab behind another has its timers slowed.
  await tab.bringToFront();
  await tab.$eval('#messages', (list) => list.replaceChildren());
  const cpuBefore = treeSeconds(browser.process().pid);
  const begun = Date.now();
  await tab.click('#pack-button');
  await tab.waitForFunction(() => document.querySelector('#messages li') && !document.querySelector('#pack-button').disabled,
    { timeout: 600000, polling: 10 });
  page.wall.push(Date.now() - begun);
  page.cpu.push((treeSeconds(browser.process().pid) - cpuBefore) * 1000);
  page.said = await tab.$eval('#messages li', (li) => li.textContent);
  const bytes = await tab.$eval('#pack-results a', async (a) => Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer())));
  page.same &&= Buffer.from(bytes).equals(toolBytes);
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'noxa-pack-bench-'));
  const folder = path.join(work, 'pictures');
  fs.mkdirSync(folder);
  const files = [];
  for (let i = 0; i < count; ++i) {
    files.push(path.join(folder, `${String(i).padStart(4, '0')}.png`));
    fs.writeFileSync(files.at(-1), picture(i));
  }
  const made = path.join(work, 'tool.tgp');
  const browser = await launchChromium();
  const tool = { wall: [], cpu: [] };
  const pages = [{ label: 'the page', site }, ...(before ? [{ label: 'the page before', site: before }] : [])];
  const loads = [];
  try {
    for (const page of pages) Object.assign(page, await openPack(browser, page.site, files), { wall: [], cpu: [], same: true });
    for (let round = 0; round < rounds; ++round) {
      loads.push(os.loadavg()[0]);
      const run = timedTool(noxatool, ['pack', folder, '-o', made, '--overwrite']);
      tool.wall.push(run.wall);
      tool.cpu.push(run.cpu);
      for (const page of pages) await packOnPage(browser, page, fs.readFileSync(made));
    }
  } finally {
    await browser.close();
    for (const page of pages) page.server?.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`pack of ${count} PNG pictures of ${side} x ${side}, ${rounds} rounds; the load average ${Math.min(...loads).toFixed(1)} ` +
    `to ${Math.max(...loads).toFixed(1)} on ${os.cpus().length} processors`);
  line('noxatool', tool.wall);
  line('  processor', tool.cpu);
  for (const page of pages) {
    line(page.label, page.wall);
    line('  processor', page.cpu);
    console.log(`  ${page.label}: ${(median(page.wall) / median(tool.wall)).toFixed(2)} x noxatool's time on the clock, ` +
      `${(median(page.cpu) / median(tool.cpu)).toFixed(2)} x in processor time; ${page.same ? 'noxatool\'s bytes' : 'NOT noxatool\'s bytes'}: ${page.said}`);
  }
}

runMain(main);
