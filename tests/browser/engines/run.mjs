// Proves that noxatool's sprite sheets load, as they are, in the game
// engines they are for: each row of `layouts` is made from each input, loaded
// by the engine's own loader in Debian's Chromium (WebGL through
// SwiftShader), each frame drawn by the engine and read back, and compared
// with noxatool's PNG export of that frame; the animations the engine builds
// from the map must have the map's frames and durations.
//   node run.mjs NOXATOOL SAMPLES_DIR WORK_DIR
// A row whose options noxatool refuses (exit 2, naming the option) is
// skipped with the reason; it runs by itself once noxatool takes them.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer, launchChromium, openPage } from '../lib.mjs';

const [noxatool, samples, work] = process.argv.slice(2).map((p) => path.resolve(p));
const here = path.dirname(fileURLToPath(import.meta.url));
const resultDeadline = 300000;  // generous: SwiftShader on a busy machine

// How each layout is asked for, read, and which engine loads it how.
const layouts = [
  { id: 'hash/phaser-atlas', args: ['--json-format', 'hash'], read: hashFrames, engine: 'phaser', loader: 'atlas' },
  { id: 'hash/pixi-assets', args: ['--json-format', 'hash'], read: hashFrames, engine: 'pixi', loader: 'assets' },
  { id: 'hash-fps/phaser-atlas', args: ['--json-format', 'hash', '--fps', '10'], read: hashFrames,
    engine: 'phaser', loader: 'atlas', durations: true },
  { id: 'hash-fps/pixi-animations', args: ['--json-format', 'hash', '--fps', '10'], read: hashFrames,
    engine: 'pixi', loader: 'assets', animations: true },
  { id: 'array/phaser-atlas', args: ['--json-format', 'array', '--fps', '8'], read: arrayFrames,
    engine: 'phaser', loader: 'atlas', durations: true },
  { id: 'aseprite/phaser-createFromAseprite', args: ['--json-format', 'aseprite', '--fps', '15', '--tag', 'middle=1-3'],
    read: asepriteFrames, engine: 'phaser', loader: 'aseprite', tags: ['middle', 1, 3] },
  { id: 'multiatlas/phaser-multiatlas', args: ['--json-format', 'array', '--max-size', 'TWO_CELLS'], read: multiatlasFrames,
    engine: 'phaser', loader: 'multiatlas', durations: true, sheets: true },
];

// The inputs: the samples (16-bit and 8-bit palette) and a long set of
// frames of many sizes made here, with magenta packed as transparent.
const inputs = [
  { name: 'flames', file: path.join(samples, 'flames.taf'), options: [] },
  { name: 'gem', file: path.join(samples, 'gem.taf'), options: [] },
  { name: 'flames-clear', file: path.join(samples, 'flames.taf'), options: ['--transparent', 'black'] },
  { name: 'hundred', make: makeHundred, options: ['--transparent', 'magenta'] },
];

function hashFrames(json) {
  assert.equal(Array.isArray(json.frames), false, 'hash: "frames" is an object');
  return Object.entries(json.frames).map(([name, f]) => ({ name, rect: f.frame, duration: f.duration }));
}
function arrayFrames(json) {
  assert.ok(Array.isArray(json.frames), 'array: "frames" is an array');
  return json.frames.map((f) => ({ name: f.filename, rect: f.frame, duration: f.duration }));
}
function asepriteFrames(json) {
  const frames = Array.isArray(json.frames) ? json.frames : Object.values(json.frames);
  frames.forEach((f, i) => assert.equal(f.filename, String(i), 'aseprite: frames named by their position'));
  return frames.map((f) => ({ name: f.filename, rect: f.frame, duration: f.duration }));
}
function multiatlasFrames(json) {
  assert.ok(Array.isArray(json.textures), 'multi-atlas: "textures" is an array');
  return json.textures.flatMap((t) => t.frames.map((f) => ({ name: f.filename, rect: f.frame, duration: f.duration, image: t.image })));
}

function run(program, args, options = {}) {
  const done = spawnSync(program, args, { encoding: 'utf8', ...options });
  if (done.error) throw done.error;
  return done;
}
function mustRun(program, args, options) {
  const done = run(program, args, options);
  if (done.status !== 0) throw new Error(`${path.basename(program)} ${args.join(' ')} exited ${done.status}: ${done.stderr}`);
  return done;
}

function makeHundred(folder) {
  const pictures = path.join(folder, 'pictures');
  fs.mkdirSync(pictures, { recursive: true });
  // Debian's Python, where python3-pil is.
  const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  mustRun(python, [path.join(here, 'make_frames.py'), pictures, '100']);
  const file = path.join(folder, 'hundred.taf');
  mustRun(noxatool, ['pack', pictures, '-o', file, '--transparent', 'magenta']);
  return file;
}

function pngSize(file) {
  const bytes = fs.readFileSync(file);
  return { w: bytes.readUInt32BE(16), h: bytes.readUInt32BE(20) };
}

// noxatool's own PNG export of every frame, in frame order.
function exportFrames(input, folder) {
  mustRun(noxatool, ['export', '--format', 'png', ...input.options, '-q', '-o', folder, input.file]);
  const top = path.join(folder, path.basename(input.file));
  const list = fs.readFileSync(path.join(top, 'list.txt'), 'latin1').split(/\r?\n/);
  const names = list.slice(list.findIndex((l) => l.startsWith('***')) + 1).filter((l) => l.trim());
  return names.map((name) => {
    const file = path.join(top, ...name.trim().split('\\'));
    return { file, ...pngSize(file) };
  });
}

const refused = (done, args) => done.status === 2 &&
  args.some((a) => a.startsWith('--') && done.stderr.includes(a.slice(2))) ? done.stderr.trim().split('\n')[0] : null;

// Makes one case's sheet and the page's instructions; a string when noxatool
// refuses the row's options.
function prepareCase(layout, input, references, folder, url) {
  const cell = Math.max(...references.map((r) => Math.max(r.w, r.h)));
  const args = layout.args.map((a) => (a === 'TWO_CELLS' ? String(2 * cell) : a));
  fs.mkdirSync(folder, { recursive: true });
  const sheet = path.join(folder, `${input.name}.png`);
  const sheetArgs = ['sheet', input.file, '-o', sheet, ...args, ...input.options];
  const done = run(noxatool, sheetArgs);
  const refusal = refused(done, layout.args);
  if (refusal) return `noxatool refuses ${args.join(' ')}: ${refusal}`;
  if (done.status !== 0) throw new Error(`noxatool ${sheetArgs.join(' ')} exited ${done.status}: ${done.stderr}`);

  const json = JSON.parse(fs.readFileSync(path.join(folder, `${input.name}.json`), 'utf8'));
  const frames = layout.read(json);
  assert.equal(frames.length, references.length, 'one map entry for each frame of the file');
  frames.forEach((f, i) => assert.deepEqual([f.rect.w, f.rect.h], [references[i].w, references[i].h], `frame ${i}'s size`));
  const expect = {};
  if (layout.durations || layout.tags) {
    for (const f of frames) assert.ok(f.duration > 0, `frame ${f.name} has a duration`);
    expect.durations = Object.fromEntries(frames.map((f) => [f.name, f.duration]));
  }
  if (layout.animations) {
    assert.ok(json.animations && Object.keys(json.animations).length > 0, 'the map has "animations"');
    expect.animations = json.animations;
  }
  if (layout.tags) {
    const tags = json.meta.frameTags;
    const [extra, from, to] = layout.tags;
    const stem = path.basename(input.file, path.extname(input.file));
    assert.deepEqual(tags.find((t) => t.name === stem), { name: stem, from: 0, to: frames.length - 1, direction: 'forward' });
    assert.deepEqual(tags.find((t) => t.name === extra), { name: extra, from, to, direction: 'forward' });
    expect.tags = tags.map((t) => {
      const names = frames.slice(t.from, t.to + 1).map((f) => f.name);
      return { name: t.name, frames: names, durations: names.map((n) => expect.durations[n]) };
    });
  }
  if (layout.sheets) {
    assert.ok(json.textures.length >= 2, `--max-size ${args.at(-1)} gives more than one sheet`);
    for (const t of json.textures) assert.ok(fs.existsSync(path.join(folder, t.image)), `${t.image} is written`);
  }
  const plan = {
    engine: layout.engine,
    loader: layout.loader,
    json: `${url}/${input.name}.json`,
    image: `${url}/${input.name}.png`,
    path: `${url}/`,
    canvas: { w: Math.max(...references.map((r) => r.w)), h: Math.max(...references.map((r) => r.h)) },
    frames: frames.map((f, i) => ({ name: f.name, w: references[i].w, h: references[i].h, reference: references[i].url })),
  };
  fs.writeFileSync(path.join(folder, 'case.json'), JSON.stringify(plan));
  return { plan, expect };
}

function check(result, expect, left) {
  assert.equal(result.error, undefined, `the page threw: ${result.error}`);
  assert.ok(result.webgl, `${result.engine} fell back from WebGL to ${result.renderer}`);
  assert.deepEqual(left, [], 'no request left 127.0.0.1');
  for (const frame of result.frames) {
    assert.ok(!frame.missing, `${result.engine} has no frame ${frame.name}`);
    assert.equal(frame.wrong, 0, `frame ${frame.name} as ${result.engine} drew it: ${frame.wrong} pixels differ, first ${frame.first}`);
    assert.ok(frame.opaque > 0, `frame ${frame.name} has opaque pixels to compare`);
  }
  if (expect.durations) assert.deepEqual(result.durations, expect.durations, 'per-frame durations as the engine read them');
  if (expect.animations) assert.deepEqual(result.animations, expect.animations, 'the animations PixiJS built');
  if (expect.tags) assert.deepEqual(result.tags, expect.tags, 'the animations Phaser built from the tags');
}

// The watch on requests must see one that tries to leave (to a name that
// resolves nowhere, so nothing does leave).
async function proveTheWatch(browser, origin) {
  const { page, left } = await openPage(browser, origin, []);
  await page.goto(`${origin}/engines/index.html?case=none`);
  await page.evaluate(() => fetch('http://noxa-probe.invalid/').catch(() => null));
  await page.close();
  assert.deepEqual(left, ['http://noxa-probe.invalid/'], 'the watch on requests saw the probe');
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const { server, origin } = await startServer({ '/work/': work, '/': path.dirname(here) });
  const browser = await launchChromium();
  console.log(`${await browser.version()} at ${origin}`);
  let passed = 0, failed = 0, skipped = 0;
  await proveTheWatch(browser, origin);
  const renderers = new Set();
  try {
    for (const input of inputs) {
      const folder = path.join(work, input.name);
      fs.mkdirSync(folder, { recursive: true });
      if (input.make) input.file = input.make(folder);
      const references = exportFrames(input, path.join(folder, 'export'))
        .map((r) => ({ ...r, url: `/work/${path.relative(work, r.file).split(path.sep).join('/')}` }));
      for (const layout of layouts) {
        const label = `${input.name} ${layout.id}`;
        const caseFolder = path.join(folder, layout.id.replace('/', '-'));
        const log = [];
        try {
          const prepared = prepareCase(layout, input, references, caseFolder, `/work/${input.name}/${path.basename(caseFolder)}`);
          if (typeof prepared === 'string') {
            skipped++;
            console.log(`skip ${label}: ${prepared}`);
            continue;
          }
          const { page, left, seen } = await openPage(browser, origin, log);
          const caseUrl = `/work/${input.name}/${path.basename(caseFolder)}/case.json`;
          await page.goto(`${origin}/engines/index.html?case=${encodeURIComponent(caseUrl)}`);
          await page.waitForFunction(() => window.noxaResult !== undefined, { timeout: resultDeadline, polling: 100 })
            .catch(async (error) => {
              throw new Error(`${error.message}; the page was at: ${await page.evaluate(() => window.noxaStep)}`);
            });
          const result = await page.evaluate(() => window.noxaResult);
          await page.close();
          check(result, prepared.expect, left);
          // The sheet's own load (in a worker for PixiJS) shows the watch sees it.
          assert.ok(seen.some((u) => u.startsWith(origin + prepared.plan.path) && u.endsWith('.png')),
            `the watch on requests saw the sheet asked for, among ${seen.join(' ')}`);
          renderers.add(`${result.engine} on ${result.renderer}`);
          passed++;
          console.log(`ok ${label}: ${result.frames.length} frames drawn by ${result.engine} match the export`);
        } catch (error) {
          failed++;
          console.log(`not ok ${label}: ${error.message}`);
          for (const line of log) console.log(`  ${line}`);
        }
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  for (const r of renderers) console.log(`renderer: ${r}`);
  console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exitCode = failed > 0 || passed === 0 ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
