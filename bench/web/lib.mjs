// What the page's benches share beside the browser tests' own helpers.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openPage } from '../../tests/browser/lib.mjs';

// The page at `origin` in a tab of `browser` of `width` x `height`, once it
// says it is ready.
export async function readyPage(browser, origin, width = 1366, height = 768) {
  const { page } = await openPage(browser, origin, []);
  await page.setViewport({ width, height });
  await page.goto(`${origin}/`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  return page;
}

// A TAF of `count` distinct 16 x 16 raw frames, its records one after another.
export function manyFrames(count) {
  const side = 16, record = 14, pixels = side * side * 2, first = 787;
  const bytes = Buffer.alloc(first + count * (record + pixels));
  bytes.write('TAF\0', 0, 'latin1');
  bytes.writeInt16LE(16, 4);
  bytes.writeInt16LE(count, 6);
  for (let i = 0; i < count; ++i) {
    const at = first + i * (record + pixels);
    bytes.writeInt16LE(side, at + 2);
    bytes.writeInt16LE(side, at + 4);
    bytes.writeInt32LE(at + record + pixels, at + 6);
    bytes.writeInt32LE(at + record, at + 10);
    bytes.fill(i & 0xff, at + record, at + record + pixels);
  }
  return bytes;
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Processor seconds (user and system) of `pid` and every process under it.
export function treeSeconds(pid) {
  const parents = new Map(), seconds = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    seconds.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / 100);
  }
  const under = (p) => p === pid || (parents.has(p) && p !== 1 && under(parents.get(p)));
  let total = 0;
  for (const [p, s] of seconds) if (under(p)) total += s;
  return total;
}

// `program` run with `args` to its end: its wall and processor milliseconds.
export function timedTool(program, args) {
  const begun = process.hrtime.bigint();
  // bash's `times` gives the processor time of the shell's children.
  const done = spawnSync('bash', ['-c', '"$0" "$@" >/dev/null || exit; times', program, ...args], { encoding: 'utf8' });
  const wall = Number(process.hrtime.bigint() - begun) / 1e6;
  if (done.status !== 0) throw new Error(`${path.basename(program)} ${args.join(' ')}: ${done.stderr}`);
  const [user, system] = done.stdout.trim().split('\n')[1].split(' ').map((t) => {
    const [, minutes, secs] = /(\d+)m([\d.]+)s/.exec(t);
    return Number(minutes) * 60 + Number(secs);
  });
  return { wall, cpu: (user + system) * 1000 };
}
