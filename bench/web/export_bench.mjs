// The page's exports beside noxatool's on this machine: a lossless WebP (or,
// with --image png, a PNG) sheet of a 200-frame 320 x 240 TGP whose frames hold more than 256 colours each
// (a two-way gradient and a moving ball, packed here by noxatool), made by
// the page's Export panel (in Debian's Chromium, from the click to the files
// offered) and by `noxatool sheet --jobs 1` (start to exit). They run in
// turn, round after round, so that a change in the machine's load touches
// each alike. Prints each one's median, fastest and slowest run, on the
// clock and in processor time (noxatool's process; every process of the
// browser's, which the page's worker runs in), and the page's ratio to
// noxatool; how the page's progress moved (the times its bar changed, and
// the longest time it stood still against the whole run); and whether the
// page's sheets have noxatool's bytes. --before OLD_SITE runs an older build
// of the page too, in the same rounds.
//   node bench/web/export_bench.mjs NOXATOOL [SITE_DIR, default build-web/site] [ROUNDS, default 5] [--before OLD_SITE]
//                                   [--image webp|png, default webp]

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, mustRunTool, openPage, png, runMain, startServer, unzip } from '../../tests/browser/lib.mjs';
import { median, timedTool, treeSeconds } from './lib.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const beforeAt = args.indexOf('--before');
const before = beforeAt < 0 ? null : path.resolve(args.splice(beforeAt, 2)[1]);
const imageAt = args.indexOf('--image');
const image = imageAt < 0 ? 'webp' : args.splice(imageAt, 2)[1];
const noxatool = path.resolve(args[0] ?? path.join(root, 'build', 'noxatool'));
const site = path.resolve(args[1] ?? path.join(root, 'build-web', 'site'));
const rounds = Number(args[2] ?? 5);
const frames = 200, width = 320, height = 240;

// Frame `index`: red across, green down, blue by the frame, and a ball of
// 30 rings that moves from frame to frame.
function frame(index) {
  const ballX = (index * 7) % (width - 60) + 30, ballY = height / 2 - 30 + ((index * 3) % 60) - 30 + 30;
  return png(width, height, 3, (x, y) => {
    const ring = Math.max(1, Math.ceil(Math.hypot(x - ballX, y - ballY)));
    if (ring >= 1 && ring <= 30) return [255 - 4 * ring, 120 - 2 * ring, 40];
    return [Math.floor((x * 255) / (width - 1)), Math.floor((y * 255) / (height - 1)), (index * 5) % 256];
  });
}

const summary = (times) => ({ median: median(times), fastest: Math.min(...times), slowest: Math.max(...times) });
const line = (label, times) => {
  const s = summary(times);
  console.log(`  ${label.padEnd(22)} median ${s.median.toFixed(0)} ms (fastest ${s.fastest.toFixed(0)}, slowest ${s.slowest.toFixed(0)})`);
};

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'noxa-export-bench-'));
  const drawn = path.join(work, 'drawn');
  fs.mkdirSync(drawn);
  for (let i = 0; i < frames; ++i) fs.writeFileSync(path.join(drawn, `${String(i).padStart(3, '0')}.png`), frame(i));
  const scene = path.join(work, 'scene.tgp');
  mustRunTool(noxatool, ['pack', drawn, '-o', scene]);

  const browser = await launchChromium();
  const tool = { wall: [], cpu: [] };
  const pages = [{ label: 'the page', site }, ...(before ? [{ label: 'the page before', site: before }] : [])];
  try {
    for (const page of pages) Object.assign(page, await openExports(browser, page.site, scene), { wall: [], cpu: [], stills: [], same: true });
    for (let round = 0; round < rounds; ++round) {
      // Named as the page names its sheets, so that each part meets its own.
      const out = path.join(work, `tool-${round}`, `scene.${image}`);
      const run = timedTool(noxatool, ['sheet', scene, '-o', out, '--jobs', '1', '--overwrite']);
      tool.wall.push(run.wall);
      tool.cpu.push(run.cpu);
      for (const page of pages) await sheetOnPage(browser, page, path.dirname(out));
    }
  } finally {
    await browser.close();
    for (const page of pages) page.server?.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${image === 'png' ? 'PNG' : 'lossless WebP'} sheet of ${frames} frames of ${width} x ${height}, ${rounds} rounds, load average ${os.loadavg()[0].toFixed(2)}`);
  line('noxatool --jobs 1', tool.wall);
  line('  processor', tool.cpu);
  for (const page of pages) {
    line(page.label, page.wall);
    line('  processor', page.cpu);
    console.log(`    ${(median(page.wall) / median(tool.wall)).toFixed(2)} x noxatool's one-thread time on the clock, ` +
      `${(median(page.cpu) / median(tool.cpu)).toFixed(2)} x in processor time`);
    console.log(`    its progress bar changed ${page.updates} times in the last run, and stood still at most ` +
      `${(100 * median(page.stills)).toFixed(0)}% of a run (median)`);
    console.log(`    its sheets have noxatool's bytes: ${page.same ? 'yes' : 'NO'}`);
  }
}

// The page of `site` on a server of its own, `scene` open and the Export
// panel's sheet set to the image asked for, its progress bar's changes timed.
async function openExports(browser, site, scene) {
  const { server, origin } = await startServer({ '/': site });
  const { page: tab } = await openPage(browser, origin, []);
  await tab.goto(`${origin}/`);
  await tab.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  await (await tab.$('#file-input')).uploadFile(scene);
  await tab.waitForFunction(() => performance.getEntriesByName('noxa: first frame').length > 0, { timeout: 120000 });
  await tab.click('#tab-export');
  await tab.select('#sheet-image', image);
  await tab.evaluate(() => {
    const bar = document.querySelector('#export-bar');
    window.benchSteps = [];
    let last = '';
    new MutationObserver(() => {
      const now = `${bar.getAttribute('value')}/${bar.max}`;
      if (now !== last) window.benchSteps.push(performance.now());
      last = now;
    }).observe(bar, { attributes: true, attributeFilter: ['value', 'max'] });
  });
  return { server, tab };
}

// One sheet made on `page`, timed, each picture's bytes held to the file of
// its name in `toolFolder`.
async function sheetOnPage(browser, page, toolFolder) {
  const { tab } = page;
  // A tab behind another has its timers slowed.
  await tab.bringToFront();
  await tab.$eval('#export-results', (list) => list.replaceChildren());
  const cpuBefore = treeSeconds(browser.process().pid);
  const start = await tab.evaluate(() => { window.benchSteps = []; return performance.now(); });
  await tab.click('[data-export="sheet"]');
  // The sheet and its map come as one ZIP (an older page offered each file).
  const made = `#export-results a[download$=".zip"], #export-results a[download="scene.${image}"]`;
  await tab.waitForSelector(made, { timeout: 600000, polling: 10 });
  const end = await tab.evaluate(() => performance.now());
  page.cpu.push((treeSeconds(browser.process().pid) - cpuBefore) * 1000);
  page.wall.push(end - start);
  const steps = await tab.evaluate(() => window.benchSteps);
  page.updates = steps.length;
  const marks = [start, ...steps, end];
  page.stills.push(Math.max(...marks.slice(1).map((t, i) => t - marks[i])) / (end - start));
  const [name, bytes] = await tab.$eval(made, async (a) => [a.download, Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()))]);
  const sheets = name.endsWith('.zip') ? [...unzip(Buffer.from(bytes))].filter(([entry]) => entry.endsWith(`.${image}`))
    : [[name, Buffer.from(bytes)]];
  const toolSheets = fs.readdirSync(toolFolder).filter((file) => file.endsWith(`.${image}`));
  page.same &&= sheets.length === toolSheets.length && sheets.every(([entry, sheet]) => {
    const theirs = path.join(toolFolder, path.basename(entry));
    return fs.existsSync(theirs) && sheet.equals(fs.readFileSync(theirs));
  });
}

runMain(main);
