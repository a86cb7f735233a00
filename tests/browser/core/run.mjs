// The page's core (client.js, its worker and the WebAssembly module) in
// Debian's Chromium, held against noxatool on the samples and on files made
// here: the information, every frame's pixels, the frame PNG, the frames'
// ZIP, the sheets and the animations equal noxatool's for the same choices
// (read back with Pillow), and every PNG is noxatool's byte for byte (one
// PNG writer makes both); damaged and hostile files each give their line
// while the core keeps answering; a hung or broken worker is replaced and
// the files open in it are opened again; nothing leaves 127.0.0.1.
//   node run.mjs NOXATOOL SAMPLES_DIR SITE_DIR WORK_DIR

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, mustRunTool, openPage, runTool, startServer } from '../lib.mjs';
import { validFixtures, hostileFixtures } from './fixtures.mjs';

const [noxatool, samples, site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const here = path.dirname(fileURLToPath(import.meta.url));
// Debian's Python, where python3-pil is.
const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
const inputs = path.join(work, 'inputs');
const hostile = path.join(work, 'hostile');
const made = path.join(work, 'page');
const expected = path.join(work, 'noxatool');

// The export choices, each as the page asks for it and as noxatool's
// arguments; `key` stands for the set's key colour.
const sheetCases = [
  { id: 'noxa', page: {}, args: [] },
  { id: 'hash', page: { layout: 'hash', image: 'webp', fps: 10, transparent: true, tags: [{ name: 'start', from: 0, to: 0 }] },
    args: ['--json-format', 'hash', '--fps', '10', '--transparent', 'KEY', '--tag', 'start=0-0'] },
  { id: 'atlas', page: { layout: 'array', maxSize: 'TWO_CELLS', nameWidth: 3 },
    args: ['--json-format', 'array', '--max-size', 'TWO_CELLS', '--name-width', '3'] },
  { id: 'aseprite', page: { layout: 'aseprite', fps: 15, transparent: true }, args: ['--json-format', 'aseprite', '--fps', '15', '--transparent', 'KEY'] },
];
const animCases = [
  { id: 'plain.gif', page: { format: 'gif' }, args: [] },
  { id: 'clear.webp', page: { format: 'webp', fps: 10, loop: 3, transparent: true }, args: ['--fps', '10', '--loop', '3', '--transparent', 'KEY'] },
  { id: 'dither.gif', page: { format: 'gif', fps: 25, loop: 1, dither: true, transparent: true },
    args: ['--fps', '25', '--loop', '1', '--dither', '--transparent', 'KEY'] },
];

const run = (args, cwd = inputs) => runTool(noxatool, args, { cwd });
const mustRun = (args) => mustRunTool(noxatool, args, { cwd: inputs });

function writeFixtures() {
  fs.mkdirSync(inputs, { recursive: true });
  fs.mkdirSync(hostile, { recursive: true });
  const sampleBytes = {};
  for (const name of fs.readdirSync(samples).filter((n) => /\.t(bf|gp|af)$/i.test(n))) {
    sampleBytes[name] = fs.readFileSync(path.join(samples, name));
    fs.writeFileSync(path.join(inputs, name), sampleBytes[name]);
  }
  for (const [name, make] of Object.entries(validFixtures)) fs.writeFileSync(path.join(inputs, name), make());
  for (const [name, make] of Object.entries(hostileFixtures)) fs.writeFileSync(path.join(hostile, name), make(sampleBytes));
  return fs.readdirSync(inputs).sort();
}

const hex = ([r, g, b]) => '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');

// noxatool's files for the same choices, beside the page's.
function noxatoolOutputs(name, model, frameSizes) {
  const stem = path.parse(name).name;
  const out = path.join(expected, stem);
  const key = model.keyColour ? hex(model.keyColour) : null;
  const withKey = (args) => (key ? args.map((a) => (a === 'KEY' ? key : a)) : args.filter((a, i) => a !== 'KEY' && args[i + 1] !== 'KEY'));
  mustRun(['export', name, '--format', 'png', '-q', '-o', path.join(out, 'export')]);
  if (key) mustRun(['export', name, '--format', 'png', '-q', '--transparent', key, '-o', path.join(out, 'export-clear')]);
  const cell = Math.max(1, ...frameSizes.map(([w, h]) => Math.max(w, h)));
  for (const sheet of sheetCases) {
    const args = withKey(sheet.args).map((a) => (a === 'TWO_CELLS' ? String(2 * cell) : a));
    mustRun(['sheet', name, '-o', path.join(out, 'sheet-' + sheet.id, stem + (sheet.page.image === 'webp' ? '.webp' : '.png')), ...args]);
  }
  for (const anim of animCases) mustRun(['anim', name, '-o', path.join(out, 'anim-' + anim.id), ...withKey(anim.args)]);
  return out;
}

// Everything the page makes of one file, in the page.
async function pageOutputs(page, name, cell) {
  return page.evaluate(async (name, sheetCases, animCases, cell) => {
    const core = window.core;
    const bytes = await (await fetch('/inputs/' + name)).arrayBuffer();
    const model = await core.open(name, bytes);
    const out = { model: { ...model, palette: model.palette && [...model.palette], frameSizes: [...model.frameSizes] },
                  info: await core.info(model.file), frameInfos: [], frames: [], files: {}, progress: [], sheetProgress: {} };
    for (let i = 0; i < model.frameCount; ++i) {
      out.frameInfos.push(await core.frameInfo(model.file, i));
      const frame = await core.frame(model.file, i);
      const keyed = await core.frame(model.file, i, { keyTransparent: true });
      const alphas = [];
      for (let p = 3; p < keyed.rgba.length; p += 4) alphas.push(keyed.rgba[p]);
      out.frames.push({ width: frame.width, height: frame.height, problems: frame.problems, info: frame.info,
                        rgba: base64(frame.rgba), keyedRgb: base64(keyed.rgba), alphas: base64(Uint8Array.from(alphas)) });
    }
    if (model.frameCount > 0 && out.frames[0].width > 0) {
      out.files['frame0.png'] = base64(await core.framePng(model.file, 0));
      if (model.keyColour) out.files['frame0-clear.png'] = base64(await core.framePng(model.file, 0, { transparent: true }));
    }
    out.files['frames.zip'] = base64(await core.framesZip(model.file, { onProgress: (d, t) => out.progress.push([d, t]) }));
    if (model.keyColour) out.files['frames-clear.zip'] = base64(await core.framesZip(model.file, { transparent: true }));
    for (const sheet of sheetCases) {
      const progress = out.sheetProgress[sheet.id] = [];
      const options = { ...sheet.page, maxSize: sheet.page.maxSize === 'TWO_CELLS' ? 2 * cell : sheet.page.maxSize,
                        onProgress: (d, t) => progress.push([d, t]) };
      for (const file of (await core.sheet(model.file, options)).files) out.files[`sheet-${sheet.id}/${file.name}`] = base64(file.bytes);
    }
    for (const anim of animCases) out.files['anim-' + anim.id] = base64(await core.anim(model.file, anim.page));
    await core.close(model.file);
    return out;
  }, name, sheetCases, animCases, cell);
}

// One damaged or hostile file: the line it gives, and what it opens as.
async function hostileOutcome(page, name) {
  return page.evaluate(async (name) => {
    const core = window.core;
    const bytes = await (await fetch('/hostile/' + name)).arrayBuffer();
    const outcome = {};
    try {
      const model = await core.open(name, bytes);
      outcome.info = await core.info(model.file);
      outcome.model = { ...model, palette: null, frameSizes: [...model.frameSizes] };
      if (model.frameCount > 0) outcome.firstFrameInfo = await core.frameInfo(model.file, 0);
      outcome.problems = model.problems;
      outcome.frameCount = model.frameCount;
      try {
        const frame = await core.frame(model.file, 0);
        outcome.frame = `${frame.width} x ${frame.height}`;
      } catch (error) {
        outcome.frameError = error.message;
      }
      await core.close(model.file);
    } catch (error) {
      outcome.openError = error.message;
    }
    return outcome;
  }, name);
}

function comparePictures(pairs) {
  const done = spawnSync(python, [path.join(here, 'same_outputs.py')], { input: JSON.stringify(pairs), encoding: 'utf8' });
  if (done.status !== 0) throw new Error(`same_outputs.py: ${done.stderr}`);
  return JSON.parse(done.stdout);
}

function writeBase64(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from(text, 'base64'));
}

// The page's PNG is noxatool's byte for byte: both come from the one PNG
// writer. (same_outputs.py says how the pixels differ when they do.)
function checkSameBytes(what, pagePng, noxatoolPng) {
  const mine = fs.readFileSync(pagePng), theirs = fs.readFileSync(noxatoolPng);
  assert.ok(mine.equals(theirs), `${what}: ${mine.length} bytes, noxatool's ${theirs.length}, not the same bytes`);
}

// The page's files against noxatool's, as pairs for same_outputs.py.
function checkFile(name, got, noxatoolDir, pairs) {
  const stem = path.parse(name).name;
  const mine = path.join(made, stem);
  for (const [file, text] of Object.entries(got.files)) writeBase64(path.join(mine, file), text);
  const list = fs.readFileSync(path.join(noxatoolDir, 'export', name, 'list.txt'), 'latin1').split('\n');
  const frameFiles = list.slice(list.findIndex((l) => l.startsWith('***')) + 1).filter((l) => l).map((l) => l.replace('\\', '/'));
  if (got.files['frame0.png']) {
    pairs.push({ kind: 'still', page: path.join(mine, 'frame0.png'), noxatool: path.join(noxatoolDir, 'export', name, frameFiles[0]), name: `${name} frame PNG` });
    if (frameFiles[0].endsWith('.png')) checkSameBytes(`${name} frame PNG`, path.join(mine, 'frame0.png'), path.join(noxatoolDir, 'export', name, frameFiles[0]));
  }
  if (got.files['frame0-clear.png']) {
    pairs.push({ kind: 'still', page: path.join(mine, 'frame0-clear.png'), noxatool: path.join(noxatoolDir, 'export-clear', name, frameFiles[0]), name: `${name} frame PNG, key clear` });
    if (frameFiles[0].endsWith('.png')) checkSameBytes(`${name} frame PNG, key clear`, path.join(mine, 'frame0-clear.png'), path.join(noxatoolDir, 'export-clear', name, frameFiles[0]));
  }
  pairs.push({ kind: 'zip', page: path.join(mine, 'frames.zip'), noxatool: path.join(noxatoolDir, 'export'), name: `${name} frames ZIP` });
  if (got.files['frames-clear.zip']) {
    pairs.push({ kind: 'zip', page: path.join(mine, 'frames-clear.zip'), noxatool: path.join(noxatoolDir, 'export-clear'), name: `${name} frames ZIP, key clear` });
  }
  for (const sheet of sheetCases) {
    const folder = 'sheet-' + sheet.id;
    const pageNames = Object.keys(got.files).filter((f) => f.startsWith(folder + '/')).map((f) => f.slice(folder.length + 1)).sort();
    assert.deepEqual(pageNames, fs.readdirSync(path.join(noxatoolDir, folder)).sort(), `${name}: the sheet files of ${sheet.id}`);
    for (const file of pageNames) {
      const pair = [path.join(mine, folder, file), path.join(noxatoolDir, folder, file)];
      if (file.endsWith('.json')) {
        assert.equal(fs.readFileSync(pair[0], 'utf8'), fs.readFileSync(pair[1], 'utf8'), `${name}: ${folder}/${file}`);
      } else {
        pairs.push({ kind: 'still', page: pair[0], noxatool: pair[1], name: `${name} ${folder}/${file}` });
        if (file.endsWith('.png')) checkSameBytes(`${name} ${folder}/${file}`, ...pair);
      }
    }
  }
  for (const anim of animCases) {
    pairs.push({ kind: 'animation', page: path.join(mine, 'anim-' + anim.id), noxatool: path.join(noxatoolDir, 'anim-' + anim.id), name: `${name} anim ${anim.id}` });
  }
  // Each frame's pixels against noxatool's PNG of it, through a PNG of the
  // page's pixels made by Pillow's reader of raw bytes.
  got.frames.forEach((frame, i) => {
    if (frame.width === 0) {
      assert.ok(frameFiles[i].endsWith('.tga'), `${name}: frame ${i} has no pixels, and noxatool wrote it as TGA`);
      return;
    }
    const raw = path.join(mine, `frame${i}.rgba`);
    writeBase64(raw, frame.rgba);
    pairs.push({ kind: 'raw', page: raw, width: frame.width, height: frame.height,
                 noxatool: path.join(noxatoolDir, 'export', name, frameFiles[i]), name: `${name} frame ${i}` });
  });
}

// What open() answers at once are pieces of noxatool's info: the object
// without its frames, and each frame's stored size.
function checkModelPieces(model, info) {
  const { frames, ...about } = info;
  assert.deepEqual(model.about, about, 'about is the info but for its frames');
  assert.equal(model.container, info.container);
  assert.deepEqual(model.frameSizes, frames.flatMap((f) => [f.width, f.height]), 'the frames\' sizes');
}

// The key colour clear: exactly the pixels that store the key.
function checkKey(name, got) {
  const key = got.model.keyColour;
  got.frames.forEach((frame, i) => {
    const rgba = Buffer.from(frame.keyedRgb, 'base64'), plain = Buffer.from(frame.rgba, 'base64');
    let clear = 0;
    for (let p = 0; p < rgba.length; p += 4) {
      assert.deepEqual([...rgba.subarray(p, p + 3)], [...plain.subarray(p, p + 3)], `${name} frame ${i}: the colours stay`);
      const isKey = key && rgba[p] === key[0] && rgba[p + 1] === key[1] && rgba[p + 2] === key[2];
      if (rgba[p + 3] === 0) ++clear;
      if (name !== 'twins.taf') assert.equal(rgba[p + 3], isKey ? 0 : 255, `${name} frame ${i} pixel ${p / 4}: alpha`);
    }
    if (name === 'keyed.tgp' && frame.width > 0) assert.ok(clear > 0, `${name} frame ${i} has key pixels made clear`);
  });
  if (name === 'twins.taf') {
    // Indices 0 and 5 are both black; only index 0 is the key.
    const alphas = [...Buffer.from(got.frames[0].alphas, 'base64')];
    const expectedAlphas = Array.from({ length: 40 }, (_, p) => ([0, 5, 9, 200][(p % 8 + 2 * Math.floor(p / 8)) % 4] === 0 ? 0 : 255));
    assert.deepEqual(alphas, expectedAlphas, 'twins.taf: only the key index is clear');
  }
}

// Choices the core refuses, each with its line; the core answers on.
const refusals = [
  { call: ['frame', 99], line: /^ball\.tgp: there is no frame 99 \(the file has 8 frames\)$/ },
  { call: ['frame', 1.5], line: /^ball\.tgp: there is no frame 1\.5$/ },
  { call: ['frameInfo', -1], line: /^ball\.tgp: there is no frame -1 \(the file has 8 frames\)$/ },
  { call: ['anim', { fps: 0 }], line: /^ball\.tgp: the frame rate takes a whole number from 1 to 60$/ },
  { call: ['anim', { format: 'apng' }], line: /^ball\.tgp: an animation is gif or webp$/ },
  { call: ['sheet', { tags: [{ name: 'walk', from: 2, to: 9 }] }], line: /walk=2-9 goes past place 7, the sheet's last/ },
  { call: ['sheet', { maxSize: 10 }], line: /^ball\.tgp: A cell with its Padding is larger than Largest side \(10\): raise Largest side\.$/ },
  { call: ['sheet', { columns: -1 }], line: /^ball\.tgp: Columns takes a whole number of 0 or more$/ },
  { call: ['sheet', { frames: '0-2,x' }], line: /^ball\.tgp: Frames takes a list such as 0-9,12$/ },
  { call: ['anim', { frames: '20' }], line: /^ball\.tgp: Frames names 20, which the file does not have/ },
  { call: ['anim', { scale: 17 }], line: /^ball\.tgp: Scale takes a whole number from 1 to 16$/ },
  { call: ['framesZip', { format: 'tga', transparent: true }], line: /^ball\.tgp: the transparent colour needs PNG: TGA files hold no alpha$/ },
  { call: ['framesZip', { nameWidth: 10 }], line: /^ball\.tgp: Name width takes a whole number from 1 to 9$/ },
  { call: ['paletteFile', '.gpl'], line: /^ball\.tgp: has no palette: its VIDEO is 16, not 19$/ },
  { call: ['sheet', { layout: 'xml' }], line: /^ball\.tgp: the map's layout is noxa, hash, array or aseprite$/ },
  { call: ['sheet', { fps: 1e12 }], line: /^ball\.tgp: the frame rate must be a whole number/ },
];

async function refusedLines(page) {
  return page.evaluate(async (calls) => {
    const core = window.core;
    const model = await core.open('ball.tgp', await (await fetch('/inputs/ball.tgp')).arrayBuffer());
    const lines = [];
    for (const [call, argument] of calls) {
      await core[call](model.file, argument).then(() => lines.push('done'), (error) => lines.push(error.message));
    }
    const after = await core.frame(model.file, 7);
    return { lines, after: `${after.width} x ${after.height}` };
  }, refusals.map((r) => r.call));
}

async function checkRestarts(page) {
  return page.evaluate(async () => {
    const core = await NoxaCore.start({ deadlineMs: 3000 });
    const bytes = await (await fetch('/inputs/ball.tgp')).arrayBuffer();
    const model = await core.open('ball.tgp', bytes);
    const before = await core.frame(model.file, 3);
    const lines = [];
    await core.testHang().then(() => lines.push('the hang answered'), (error) => lines.push(error.message));
    const afterHang = await core.frame(model.file, 3);
    await core.testBreak().then(() => lines.push('the break answered'), (error) => lines.push(error.message));
    const afterBreak = await core.frame(model.file, 3);
    const same = (a, b) => a.width === b.width && a.rgba.every((v, i) => v === b.rgba[i]);
    return { lines, sameAfterHang: same(before, afterHang), sameAfterBreak: same(before, afterBreak) };
  });
}

// The warm-up of the editing code runs through on the module's own set and
// leaves the file open as it was: its frame, and no change to undo.
async function warmUp(page) {
  return page.evaluate(async () => {
    const core = await NoxaCore.start();
    const bytes = await (await fetch('/inputs/ball.tgp')).arrayBuffer();
    const model = await core.open('ball.tgp', bytes);
    const before = await core.frame(model.file, 3);
    const warmed = await core.testWarm();
    const after = await core.frame(model.file, 3);
    const edit = (await core.model(model.file)).edit;
    const same = before.width === after.width && before.rgba.every((v, i) => v === after.rgba[i]);
    return { warmed, same, undo: edit?.undo ?? '' };
  });
}

// Changes made, one undone and the set saved, then a worker that hangs
// and one that breaks: each fresh worker makes the changes again, so the
// set, its undo list, its redo list and which state is saved are as they
// were.
async function changesAfterRestarts(page) {
  return page.evaluate(async () => {
    const core = await NoxaCore.start({ deadlineMs: 3000 });
    const heard = [];
    core.onRemade = ({ name, lost }) => heard.push(`${name}: ${lost ?? 'made again'}`);
    const model = await core.open('ball.tgp', await (await fetch('/inputs/ball.tgp')).arrayBuffer());
    const bytes = async () => Array.from(new Uint8Array(await core.editedBytes(model.file))).join();
    const original = await bytes();
    const edit = async (operation, args) => (await core.edit(model.file, operation, args)).result;
    await edit('reverse', { text: '0-7' });
    await edit('delete', { list: '2' });
    const deleted = await bytes();
    await edit('undo');
    const reversed = await bytes();
    await edit('saved');  // the state on disk, which the fresh workers know too
    await core.testHang().catch(() => {});
    const afterHang = await bytes();
    await core.testBreak().catch(() => {});
    const afterBreak = await bytes();
    const savedAfterBreak = (await core.model(model.file)).edit.saved;
    const redo = await edit('redo');
    const redone = await bytes();
    const savedAfterRedo = (await core.model(model.file)).edit.saved;
    const undos = [await edit('undo'), await edit('undo'), await edit('undo')].map((r) => r.applied);
    const undone = await bytes();
    // A picture given away after its change: a fresh worker cannot make
    // that change again, and says so; what came before it stays.
    const tga = new Uint8Array(18 + 12);
    tga.set([2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20], 2);
    const replaced = await edit('replace', { index: 0, picture: { name: 'two.tga', bytes: tga.buffer } });
    structuredClone(tga.buffer, { transfer: [tga.buffer] });
    await core.testBreak().catch(() => {});
    const afterLoss = await bytes();
    await core.close(model.file);
    return {
      heard, changed: reversed !== original, keptAfterHang: afterHang === reversed, keptAfterBreak: afterBreak === reversed,
      redo: redo.name, redone: redone === deleted, undos, undone: undone === original, replaced: replaced.applied,
      lostLeft: afterLoss === original, savedAfterBreak, savedAfterRedo,
    };
  });
}

// Pictures given as Files (as the page's choosers give them), read by the
// worker: one that can no longer be read is refused with its name, and a
// change made from one is made again in a fresh worker from the bytes read
// then, after the file itself has changed (a File of the origin's private
// file system reads no more once its file is written).
async function chosenPicturesAfterRestart(page) {
  return page.evaluate(async () => {
    const core = await NoxaCore.start();
    const heard = [];
    core.onRemade = ({ name, lost }) => heard.push(`${name}: ${lost ?? 'made again'}`);
    const model = await core.open('ball.tgp', await (await fetch('/inputs/ball.tgp')).arrayBuffer());
    const bytes = async () => Array.from(new Uint8Array(await core.editedBytes(model.file))).join();
    const tga = (red) => {
      const picture = new Uint8Array(18 + 12);
      picture.set([2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20], 2);
      picture.fill(red, 18);
      return picture;
    };
    const folder = await navigator.storage.getDirectory();
    const handle = await folder.getFileHandle('two.tga', { create: true });
    const write = async (contents) => {
      const writable = await handle.createWritable();
      await writable.write(contents);
      await writable.close();
    };
    await write(tga(10));
    const chosen = await handle.getFile();
    const replaced = (await core.edit(model.file, 'replace', { index: 0, picture: { name: 'two.tga', bytes: chosen } })).result;
    const before = await bytes();
    await write(tga(200));
    const unreadable = await core.edit(model.file, 'replace', { index: 1, picture: { name: 'two.tga', bytes: chosen } })
      .then(() => 'made', (error) => error.message);
    await core.testBreak().catch(() => {});
    const after = await bytes();
    await core.close(model.file);
    await folder.removeEntry('two.tga');
    return { replaced: replaced.applied, unreadable, heard, remade: after === before };
  });
}

// Exports cancelled while their worker still loads, then asked for again
// and again until well past that worker's loading deadline: each answers,
// as the deadline of a worker already ended must fail nothing.
async function exportsAfterEarlyCancel(page) {
  return page.evaluate(async () => {
    const loadingDeadlineMs = 4000;
    const core = await NoxaCore.start({ loadingDeadlineMs });
    const model = await core.open('ball.tgp', await (await fetch('/inputs/ball.tgp')).arrayBuffer());
    const cancelled = core.framePng(model.file, 0).then(() => 'answered', (error) => error.message);
    core.cancelExports();
    const lines = [await cancelled];
    const begun = performance.now();
    let made = 0;
    try {
      while (performance.now() - begun < loadingDeadlineMs + 1000) {
        await core.framePng(model.file, made % model.frameCount);
        ++made;
      }
      lines.push(`${made} made`);
    } catch (error) {
      lines.push(`after ${made} made: ${error.message}`);
    }
    await core.close(model.file);
    return lines;
  });
}

// The page's core as the site has it, its worker with the test calls
// appended (the site's own worker has none).
function testCore() {
  const core = path.join(work, 'core');
  fs.mkdirSync(core, { recursive: true });
  for (const name of fs.readdirSync(path.join(site, 'core'))) fs.copyFileSync(path.join(site, 'core', name), path.join(core, name));
  fs.appendFileSync(path.join(core, 'worker.js'), '\n' + fs.readFileSync(path.join(here, 'worker_test_calls.js'), 'utf8'));
  return core;
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  const names = writeFixtures();
  const { server, origin } = await startServer({
    '/core/': testCore(), '/inputs/': inputs, '/hostile/': hostile, '/': here,
  });
  const browser = await launchChromium();
  const log = [];
  let failed = 0;
  const check = (what, test) => {
    try {
      test();
      console.log(`ok   ${what}`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${what}: ${error.message}`);
    }
  };
  try {
    const { page, left } = await openPage(browser, origin, log);
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction('window.loaded', { timeout: 60000 });
    await page.evaluate(async () => { window.core = await NoxaCore.start(); });

    const pairs = [];
    for (const name of names) {
      const info = JSON.parse(run(['info', '--json', name]).stdout)[0];
      const sizes = info.frames.map((f) => [Math.max(0, f.width), Math.max(0, f.height)]);
      const cell = Math.max(1, ...sizes.map(([w, h]) => Math.max(w, h)));
      const got = await pageOutputs(page, name, cell);
      check(`${name}: info equals noxatool info --json`, () => assert.deepEqual(got.info, info));
      check(`${name}: the model`, () => {
        checkModelPieces(got.model, info);
        assert.deepEqual(got.frameInfos, info.frames, 'each frame\'s info is its row of noxatool\'s');
        assert.deepEqual(got.frames.map((f) => f.info), info.frames, 'and comes with its pixels');
        assert.equal(got.model.frameCount, info.frames.length);
        assert.equal(got.model.video, info.video);
        assert.equal(got.model.problems, '');
        assert.equal(got.model.palette ? got.model.palette.length : 0, info.video === 19 ? 768 : 0);
      });
      check(`${name}: the key colour`, () => checkKey(name, got));
      check(`${name}: the ZIP's progress`, () => assert.deepEqual(got.progress.at(-1), [info.frames.length, info.frames.length]));
      // A sheet's progress counts the drawing and the encoding of every part: it rises, and ends at the frames.
      check(`${name}: the sheets' progress`, () => {
        for (const [id, progress] of Object.entries(got.sheetProgress)) {
          assert.deepEqual(progress.at(-1), [info.frames.length, info.frames.length], id);
          assert.ok(progress.every(([d, t], i) => t === info.frames.length && (i === 0 || d >= progress[i - 1][0])), `${id} rises: ${progress}`);
        }
      });
      const noxatoolDir = noxatoolOutputs(name, got.model, sizes);
      check(`${name}: the files made`, () => checkFile(name, got, noxatoolDir, pairs));
    }
    const differences = comparePictures(pairs);
    check(`${pairs.length} pictures, animations and ZIPs read back by Pillow equal noxatool's`,
          () => assert.deepEqual(differences, []));

    const outcomes = {};
    for (const name of fs.readdirSync(hostile).sort()) {
      const outcome = outcomes[name] = await hostileOutcome(page, name);
      const info = JSON.parse(run(['info', '--json', name], hostile).stdout)[0];
      check(`${name}: ${outcome.openError ?? outcome.frameError ?? outcome.problems.split('\n')[0]}`, () => {
        if (outcome.openError) {
          assert.equal(outcome.openError, `${name}: ${info.problems[0]}`);
        } else {
          assert.deepEqual(outcome.info, info, 'the info equals noxatool info --json');
          checkModelPieces(outcome.model, info);
          if (info.frames.length > 0) assert.deepEqual(outcome.firstFrameInfo, info.frames[0]);
          assert.ok(outcome.problems.length > 0 || outcome.frameError, 'a line says what is wrong');
        }
      });
    }
    check('huge.tbf: its frame of 2^28 pixels is refused with a line',
          () => assert.match(outcomes['huge.tbf'].frameError ?? '', /^huge\.tbf: frame 0 is 16384 x 16384 pixels/));
    check('largest.tbf: its frame of 2^27 pixels, the largest, is shown',
          () => assert.equal(outcomes['largest.tbf'].frame, '16384 x 8192'));
    const alive = await hostileOutcome(page, 'cut.tgp');
    check('the core still answers after the hostile files', () => assert.equal(alive.frame, '64 x 64'));

    const refused = await refusedLines(page);
    check('choices the core refuses each give their line, and the core answers on', () => {
      refusals.forEach((r, i) => assert.match(refused.lines[i], r.line));
      assert.equal(refused.after, '64 x 64');
    });
    const restarts = await checkRestarts(page);
    check('a hung worker is ended, and one that breaks replaced; the file opens again in the new one', () => {
      assert.match(restarts.lines[0], /^that file: no answer came for 3 s, so it was stopped$/);
      assert.match(restarts.lines[1], /^that file: the core stopped on it \(broken on purpose\)$/);
      assert.ok(restarts.sameAfterHang && restarts.sameAfterBreak, 'the same frame after each restart');
    });
    const warm = await warmUp(page);
    check('the warm-up of the editing code runs through and leaves the open file as it was', () => {
      assert.equal(warm.warmed, true);
      assert.ok(warm.same, 'the same frame');
      assert.equal(warm.undo, '', 'nothing to undo');
    });
    const kept = await changesAfterRestarts(page);
    check('changes not saved outlive a hung or broken worker: the fresh one makes them again, undo and redo too', () => {
      assert.deepEqual(kept.heard.slice(0, 2), ['ball.tgp: made again', 'ball.tgp: made again']);
      assert.ok(kept.changed && kept.keptAfterHang && kept.keptAfterBreak, 'the set as it stood before each restart');
      assert.equal(kept.redo, 'Delete frame 2');
      assert.ok(kept.redone, 'redone, the change undone before the restarts');
      assert.deepEqual([kept.savedAfterBreak, kept.savedAfterRedo], [true, false], 'the state saved, known again');
      assert.deepEqual(kept.undos, [true, true, false]);
      assert.ok(kept.undone, 'every change undone, the file\'s own bytes');
      assert.ok(kept.replaced);
      assert.equal(kept.heard.length, 3);
      assert.match(kept.heard[2], /^ball\.tgp: .*detached/, 'the change that could not be made again is told');
      assert.ok(kept.lostLeft, 'the set as the changes before it left it');
    });
    const chosen = await chosenPicturesAfterRestart(page);
    check('a picture given as a File is read by the worker, and a fresh one makes its change again from what was read', () => {
      assert.ok(chosen.replaced);
      assert.match(chosen.unreadable, /^two\.tga: cannot be read \(/, 'a file that no longer reads is refused with its name');
      assert.deepEqual(chosen.heard, ['ball.tgp: made again']);
      assert.ok(chosen.remade, 'the set as it stood, though the picture\'s file has changed since');
    });
    const afterCancel = await exportsAfterEarlyCancel(page);
    check('exports cancelled while their worker loads: the next ones are made, past its loading deadline too', () => {
      assert.equal(afterCancel[0], 'ball.tgp: the export was cancelled');
      assert.match(afterCancel[1], /^\d+ made$/);
    });
    check('no request left 127.0.0.1', () => assert.deepEqual(left, []));
  } finally {
    await browser.close();
    server.close();
  }
  if (failed > 0) {
    console.log(log.join('\n'));
    console.log(`${failed} failed`);
    process.exit(1);
  }
}

await main();
