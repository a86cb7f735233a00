// Pack of 1,000 PNG pictures in the browser page (its Pack panel, in Debian's
// Chromium) beside noxatool pack of the same pictures on this machine: the
// time from the click to the file made, and noxatool's run from start to
// exit, both on the clock (noxatool packs on one thread; the page's worker
// too), one run of each in turn. Prints each one's median, fastest and
// slowest run, their ratio, and the machine's load. With OTHER_SITE, a
// second build of the page (an older one, say) runs in turn with them.
//   node bench/web/pack_bench.mjs NOXATOOL [SITE_DIR, default build-web/site] [RUNS, default 5] [OTHER_SITE]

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
const otherSite = process.argv[5] ? path.resolve(process.argv[5]) : null;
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
  // One run of each in turn, so that all meet the same load of a shared machine.
  const tool = [];
  const packWithTool = () => {
    const begun = process.hrtime.bigint();
    const done = spawnSync(noxatool, ['pack', folder, '-o', path.join(work, 'tool.tgp'), '--overwrite'], { encoding: 'utf8' });
    if (done.status !== 0) throw new Error(`noxatool pack: ${done.stderr}`);
    tool.push(Number(process.hrtime.bigint() - begun) / 1e6);
  };
  const sites = [{ name: 'the page', dir: site, times: [] }];
  if (otherSite) sites.push({ name: 'other page', dir: otherSite, times: [] });
  const browser = await launchChromium();
  const servers = [];
  const loads = [];
  try {
    for (const one of sites) {
      const { server, origin } = await startServer({ '/': one.dir });
      servers.push(server);
      const { page: tab } = await openPage(browser, origin, []);
      await tab.goto(`${origin}/`);
      await tab.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
      await tab.click('#tab-pack');
      await (await tab.$('#pack-input')).uploadFile(...files);
      one.tab = tab;
    }
    const packInPage = async ({ tab, times }) => {
      await tab.bringToFront();
      await tab.$eval('#messages', (list) => list.replaceChildren());
      const begun = Date.now();
      await tab.click('#pack-button');
      await tab.waitForFunction(() => document.querySelector('#messages li') && !document.querySelector('#pack-button').disabled,
        { timeout: 600000, polling: 10 });
      times.push(Date.now() - begun);
    };
    for (let run = 0; run < runs; ++run) {
      loads.push(os.loadavg()[0]);
      packWithTool();
      for (const one of sites) await packInPage(one);
    }
    for (const one of sites) console.log(`${one.name}: ${await one.tab.$eval('#messages li', (li) => li.textContent)}`);
  } finally {
    await browser.close();
    for (const server of servers) server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const line = (name, times) => {
    const s = summary(times);
    return `  ${name.padEnd(10)} median ${s.median.toFixed(0)} ms (fastest ${s.fastest.toFixed(0)}, slowest ${s.slowest.toFixed(0)})`;
  };
  const t = summary(tool);
  console.log(`pack of ${count} PNG pictures of ${side} x ${side}, ${runs} runs; load average ${Math.min(...loads).toFixed(1)} to ${Math.max(...loads).toFixed(1)} on ${os.cpus().length} processors`);
  console.log(line('noxatool', tool));
  for (const one of sites) console.log(line(one.name, one.times));
  for (const one of sites) {
    console.log(`  ${one.name} takes ${(summary(one.times).median / t.median).toFixed(2)} x noxatool's time`);
  }
}

runMain(main);
