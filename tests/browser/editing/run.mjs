// The page's editing in Debian's Chromium, held against noxatool edit: each
// operation replayed through the page's core gives the very bytes noxatool
// edit writes from the same operations, and undoing every change gives the
// file's own bytes back; what the desktop refuses, the page refuses with
// the same words; the Edit panel, the keys, the overview's drag, the unsaved
// marks and the questions before changes are dropped; a save written whole
// through a file handle (the origin's private file system, which asks no
// permission), and a failed or stopped write that leaves the file as it was.
//   node run.mjs NOXATOOL SAMPLES_DIR SITE_DIR WORK_DIR

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  allowDownloads, checkList, checkNothingLeft, launchChromium, mustRunTool, openPage, png, report, requireSite, runChecks, runMain,
  runTool, startServer,
} from '../lib.mjs';
import { rawFrame, taf, tgp, validFixtures } from '../core/fixtures.mjs';

const [noxatool, samples, site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const here = path.dirname(fileURLToPath(import.meta.url));
const deadline = 60000;
const inputs = path.join(work, 'inputs');

const run = (args) => runTool(noxatool, args, { cwd: inputs });
const mustRun = (args) => mustRunTool(noxatool, args, { cwd: inputs });

// ---- Inputs: the samples, a set coded by another coder (bytes no decoder
// reads in every header, frames of their own sizes), and pictures and
// palettes exported by noxatool from the samples.

function prepare() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(inputs, { recursive: true });
  for (const name of ['ball.tgp', 'flames.taf', 'gem.taf', 'sunset.tbf']) fs.copyFileSync(path.join(samples, name), path.join(inputs, name));
  fs.writeFileSync(path.join(inputs, 'keyed.tgp'), validFixtures['keyed.tgp']());
  fs.writeFileSync(path.join(inputs, 'five.tgp'), tgp([1, 2, 3, 4, 5].map((w) => rawFrame(w, 1, (x) => 0x100 * w + x))));
  mustRun(['export', 'ball.tgp', '--format', 'png', '-q', '-o', 'png']);
  mustRun(['export', 'gem.taf', '--format', 'png', '-q', '-o', 'png']);
  mustRun(['export', 'flames.taf', '--format', 'tga', '-q', '--frames', '2', '-o', 'tga']);
  mustRun(['export', 'gem.taf', '--palette', 'gem.act']);
  const gem = fs.readFileSync(path.join(inputs, 'gem.act'));
  // The same colours in the other order (a palette to keep colours
  // through), and one entry changed (a palette swap).
  const reversed = Buffer.alloc(768);
  for (let i = 0; i < 256; ++i) gem.copy(reversed, 3 * (255 - i), 3 * i, 3 * i + 3);
  fs.writeFileSync(path.join(inputs, 'reversed.act'), reversed);
  const swapped = Buffer.from(gem);
  swapped.set([0x10, 0xc0, 0x40], 3 * 7);
  fs.writeFileSync(path.join(inputs, 'swapped.act'), swapped);
  // A picture of 0 x 0 (an empty frame's export), taken; refused: bytes of no
  // picture named .png, a PNG cut short, palettes cut short or of a wrong size.
  const emptyTga = Buffer.alloc(18);
  emptyTga[2] = 2, emptyTga[16] = 24;
  fs.writeFileSync(path.join(inputs, 'empty.tga'), emptyTga);
  fs.writeFileSync(path.join(inputs, 'noise.png'), Buffer.from('these bytes begin as no picture does, PNG or other'));
  fs.writeFileSync(path.join(inputs, 'cut.png'), fs.readFileSync(path.join(inputs, 'png/ball.tgp/ball/03.png')).subarray(0, 60));
  fs.writeFileSync(path.join(inputs, 'short.pal'), 'JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n');
  fs.writeFileSync(path.join(inputs, 'wrong.act'), Buffer.alloc(700));
  // Sheets of ball.tgp reversed: one picture with the noxa layout, and split
  // into pictures of two cells with the hash layout (a map each, and
  // Phaser's multi-atlas of both).
  mustRun(['edit', 'ball.tgp', '-o', 'reversed.tgp', '-q', '--reverse', '0-7']);
  mustRun(['sheet', 'reversed.tgp', '-o', 'sheet/one.png']);
  mustRun(['sheet', 'reversed.tgp', '--json-format', 'hash', '--columns', '2', '-o', 'sheet/hash.png']);
  mustRun(['sheet', 'reversed.tgp', '--json-format', 'array', '--max-size', '128', '-o', 'split/part.png']);
  // A map whose second rectangle leaves its 4 x 4 picture.
  fs.copyFileSync(path.join(inputs, 'png/ball.tgp/ball/00.png'), path.join(inputs, 'sheet/small.png'));
  fs.writeFileSync(path.join(inputs, 'sheet/outside.json'), JSON.stringify({ image: 'small.png', frames: [
    { x: 0, y: 0, width: 2, height: 2 }, { x: 60, y: 0, width: 8, height: 2 }] }));
  // A map of a gem's frame, whose colours gem.taf's palette holds, then a
  // ball's, whose colours it lacks.
  fs.copyFileSync(path.join(inputs, 'png/gem.taf/gem/00.png'), path.join(inputs, 'sheet/gem.png'));
  fs.writeFileSync(path.join(inputs, 'sheet/mixed.json'), JSON.stringify({ textures: [
    { image: 'gem.png', frames: [{ x: 0, y: 0, width: 96, height: 96 }] },
    { image: 'small.png', frames: [{ x: 0, y: 0, width: 64, height: 64 }] }] }));
  mustRun(['export', 'gem.taf', '--palette', 'gem.gpl']);
  fs.writeFileSync(path.join(inputs, 'twins.taf'), validFixtures['twins.taf']());
  // A picture with clear pixels (every third), which take the transparent
  // colour given, or are refused without one.
  fs.writeFileSync(path.join(inputs, 'clear.png'), png(3, 7, 4, (x, y) => ((x + y) % 3 === 0 ? [0, 0, 0, 0] : [0, 0, 255, 255])));
  // A set whose last frame the file ends in: a save cannot keep its lack.
  const five16 = taf(16, [1, 2, 3, 4, 5].map((w) => rawFrame(w, 1, (x) => 0x100 * w + x)));
  fs.writeFileSync(path.join(inputs, 'cut.taf'), five16.slice(0, five16.length - 3));
}

const ballPng = (n) => `png/ball.tgp/ball/0${n}.png`;
const gemPng = (n) => `png/gem.taf/gem/0${n}.png`;
const flamesTga = 'tga/flames.taf/flames/02.tga';

// ---- The table: the page's operations and noxatool edit's options for the
// same change. Pictures and palettes are named by their paths in inputs/.

// clang-format would not reach these; one row a case.
/* file         page operations                                              noxatool edit's options */
const editCases = [
  { file: 'ball.tgp', ops: [['replace', { index: 2, picture: ballPng(5) }]], args: ['--replace', `2=${ballPng(5)}`] },
  { file: 'ball.tgp', ops: [['insert', { before: 0, pictures: [ballPng(7), flamesTga] }]], args: ['--insert', `0=${ballPng(7)},${flamesTga}`] },
  { file: 'ball.tgp', ops: [['insert', { before: 8, pictures: [ballPng(1)] }]], args: ['--insert', `8=${ballPng(1)}`] },
  { file: 'ball.tgp', ops: [['delete', { list: '1,3' }]], args: ['--delete', '1,3'] },
  { file: 'ball.tgp', ops: [['duplicate', { list: '0' }]], args: ['--duplicate', '0'] },
  { file: 'ball.tgp', ops: [['move', { text: '5,6:0' }]], args: ['--move', '5,6:0'] },
  { file: 'ball.tgp', ops: [['move', { text: '0:8' }]], args: ['--move', '0:8'] },
  { file: 'ball.tgp', ops: [['reverse', { text: '1-4' }]], args: ['--reverse', '1-4'] },
  { file: 'ball.tgp', ops: [['delete', { list: '0' }], ['duplicate', { list: '2' }], ['replace', { index: 0, picture: ballPng(4) }], ['move', { text: '3:0' }]],
    args: ['--delete', '0', '--duplicate', '2', '--replace', `0=${ballPng(4)}`, '--move', '3:0'] },
  { file: 'flames.taf', ops: [['replace', { index: 1, picture: flamesTga }], ['reverse', { text: '0-5' }]], args: ['--replace', `1=${flamesTga}`, '--reverse', '0-5'] },
  { file: 'sunset.tbf', ops: [['replace', { index: 0, picture: ballPng(2) }]], args: ['--replace', `0=${ballPng(2)}`] },
  { file: 'ball.tgp', ops: [['replace', { index: 0, picture: 'empty.tga' }], ['insert', { before: 0, pictures: [ballPng(1), 'empty.tga'] }]],
    args: ['--replace', '0=empty.tga', '--insert', `0=${ballPng(1)},empty.tga`] },
  { file: 'five.tgp', ops: [['replace', { index: 1, picture: ballPng(0) }], ['delete', { list: '3' }]], args: ['--replace', `1=${ballPng(0)}`, '--delete', '3'] },
  { file: 'keyed.tgp', ops: [['replace', { index: 1, picture: 'clear.png', transparent: [255, 0, 255] }]],
    args: ['--replace', '1=clear.png', '--transparent', '#ff00ff'] },
  { file: 'gem.taf', ops: [['insert', { before: 1, pictures: [gemPng(2), 'clear.png'], transparent: [0, 0, 0], nearest: true }]],
    args: ['--insert', `1=${gemPng(2)},clear.png`, '--transparent', '0,0,0', '--nearest'] },
  { file: 'gem.taf', ops: [['replace', { index: 0, picture: gemPng(3) }], ['insert', { before: 5, pictures: [gemPng(1)] }]],
    args: ['--replace', `0=${gemPng(3)}`, '--insert', `5=${gemPng(1)}`] },
  { file: 'gem.taf', ops: [['palette', { palette: 'swapped.act', keepColours: false }]], args: ['--palette', 'swapped.act', '--keep', 'indices'] },
  { file: 'gem.taf', ops: [['palette', { palette: 'reversed.act', keepColours: true }]], args: ['--palette', 'reversed.act', '--keep', 'colours'] },
  { file: 'gem.taf', ops: [['replace', { index: 2, picture: ballPng(2), nearest: true }]], args: ['--replace', `2=${ballPng(2)}`, '--nearest'] },
  { file: 'gem.taf', ops: [['palette', { palette: 'twins.taf', keepColours: false }], ['palette', { palette: 'gem.gpl', keepColours: false }]],
    args: ['--palette', 'twins.taf', '--keep', 'indices', '--palette', 'gem.gpl', '--keep', 'indices'] },
  { file: 'gem.taf', ops: [['palette', { palette: 'twins.taf', keepColours: true, nearest: true }]], args: ['--palette', 'twins.taf', '--keep', 'colours', '--nearest'] },
  { file: 'ball.tgp', ops: [['fromSheet', { map: 'sheet/one.json', pictures: ['sheet/one.png'] }]], args: ['--from-sheet', 'sheet/one.json'] },
  { file: 'ball.tgp', ops: [['fromSheet', { map: 'sheet/hash.json', pictures: ['sheet/hash.png'] }]], args: ['--from-sheet', 'sheet/hash.json'] },
  { file: 'ball.tgp', ops: [['fromSheet', { map: 'split/part.json', pictures: [0, 1].map((n) => `split/part-${n}.png`) }]],
    args: ['--from-sheet', 'split/part.json'] },
  { file: 'flames.taf', ops: [['fromSheet', { map: 'sheet/one.json', pictures: ['sheet/one.png'], resize: true }]], args: ['--from-sheet', 'sheet/one.json', '--resize'] },
  { file: 'gem.taf', ops: [['fromSheet', { map: 'sheet/one.json', pictures: ['sheet/one.png'], resize: true, nearest: true }]],
    args: ['--from-sheet', 'sheet/one.json', '--resize', '--nearest'] },
];

// What both refuse, and the option whose line noxatool prints; `named`:
// noxatool's option and the page's field of the same name, where the
// line names it.
const transparentField = ['--transparent', 'Transparent colour'];
const refusedCases = [
  { file: 'keyed.tgp', op: ['replace', { index: 1, picture: 'clear.png' }], args: ['--replace', '1=clear.png'],
    adds: '; Transparent colour says which colour they become' },
  { file: 'gem.taf', op: ['insert', { before: 0, pictures: ['clear.png'], transparent: [255, 0, 255] }],
    args: ['--insert', '0=clear.png', '--transparent', '255,0,255'], named: transparentField },
  { file: 'ball.tgp', op: ['replace', { index: 0, picture: 'noise.png' }], args: ['--replace', '0=noise.png'] },
  { file: 'ball.tgp', op: ['replace', { index: 0, picture: 'cut.png' }], args: ['--replace', '0=cut.png'] },
  { file: 'ball.tgp', op: ['insert', { before: 0, pictures: [ballPng(1), 'noise.png'] }], args: ['--insert', `0=${ballPng(1)},noise.png`] },
  { file: 'ball.tgp', op: ['delete', { list: '0-7' }], args: ['--delete', '0-7'] },
  { file: 'sunset.tbf', op: ['duplicate', { list: '0' }], args: ['--duplicate', '0'] },
  { file: 'ball.tgp', op: ['palette', { palette: 'swapped.act', keepColours: false }], args: ['--palette', 'swapped.act', '--keep', 'indices'] },
  { file: 'gem.taf', op: ['palette', { palette: 'short.pal', keepColours: false }], args: ['--palette', 'short.pal', '--keep', 'indices'] },
  { file: 'gem.taf', op: ['palette', { palette: 'wrong.act', keepColours: true }], args: ['--palette', 'wrong.act', '--keep', 'colours'] },
  { file: 'ball.tgp', op: ['fromSheet', { map: 'sheet/outside.json', pictures: ['sheet/small.png'], resize: true }], args: ['--from-sheet', 'sheet/outside.json', '--resize'] },
  // True colours an 8-bit set's palette lacks: refused, and listed.
  { file: 'gem.taf', op: ['replace', { index: 2, picture: ballPng(2) }], args: ['--replace', `2=${ballPng(2)}`], missing: true },
];

const read = (name) => Array.from(fs.readFileSync(path.join(inputs, name)));
const named = (name) => ({ name: path.basename(name), bytes: read(name) });

// An operation's arguments with the files named in it read, as the page reads chosen files.
function withFiles(args) {
  const out = { ...args };
  if (out.picture) out.picture = named(out.picture);
  if (out.pictures) out.pictures = out.pictures.map(named);
  if (out.palette) out.palette = named(out.palette);
  if (out.map) out.map = named(out.map);
  return out;
}

// In the test page: opens `bytes` as `name`, runs the operations, and
// answers the bytes a save writes, the results, and the bytes after every
// change is undone and after each is redone.
function replayInPage(page, name, bytes, ops) {
  return page.evaluate(async (name, bytes, ops) => {
    const toBuffer = (list) => Uint8Array.from(list).buffer;
    const core = window.core ??= await window.NoxaCore.start();
    const model = await core.open(name, toBuffer(bytes));
    const results = [];
    for (const [operation, args] of ops) {
      const given = { ...args };
      if (given.picture) given.picture = { name: given.picture.name, bytes: toBuffer(given.picture.bytes) };
      if (given.pictures) given.pictures = given.pictures.map((p) => ({ name: p.name, bytes: toBuffer(p.bytes) }));
      if (given.palette) given.palette = { name: given.palette.name, bytes: toBuffer(given.palette.bytes) };
      if (given.map) given.map = { name: given.map.name, bytes: toBuffer(given.map.bytes) };
      const { result, model: changed } = await core.edit(model.file, operation, given);
      results.push({ ...result, edit: changed?.edit ?? null });
      if (!result.applied) break;
    }
    const base64 = async () => window.base64(new Uint8Array(await core.editedBytes(model.file)));
    const saved = await base64();
    let undone = null, redone = null, undos = 0;
    if (results.every((r) => r.applied)) {
      while ((await core.edit(model.file, 'undo')).result.applied) undos++;
      undone = await base64();
      for (let i = 0; i < undos; ++i) await core.edit(model.file, 'redo');
      redone = await base64();
    }
    await core.close(model.file);
    return { saved, results, undone, redone, undos };
  }, name, bytes, ops);
}

const { checks, check } = checkList();

check('each operation through the page\'s core writes the bytes noxatool edit writes; undo gives the file back', async (t) => {
  for (const [place, c] of editCases.entries()) {
    const label = `${c.file} ${c.args.join(' ')}`;
    const out = path.join(work, 'noxatool', `${place}-${c.file}`);
    fs.mkdirSync(path.dirname(out), { recursive: true });
    const summary = mustRun(['edit', c.file, '-o', out, ...c.args]).stdout;
    const replayed = await replayInPage(t.page, c.file, read(c.file), c.ops.map(([op, args]) => [op, withFiles(args)]));
    for (const result of replayed.results) assert.ok(result.applied, `${label}: refused: ${result.error}`);
    // Each picture of another size than its frame is said as noxatool's summary says it.
    const resized = /frame \d+ becomes \d+ x \d+ \(was \d+ x \d+\)/g;
    assert.deepEqual(replayed.results.flatMap((r) => r.resized.match(resized) ?? []), summary.match(resized) ?? [],
      `${label}: the new sizes`);
    assert.ok(Buffer.from(replayed.saved, 'base64').equals(fs.readFileSync(out)), `${label}: the page's bytes are noxatool's`);
    const changed = !fs.readFileSync(out).equals(fs.readFileSync(path.join(inputs, c.file)));
    assert.equal(replayed.results.at(-1).edit.changed, changed, `${label}: the set says whether it changed`);
    assert.ok(replayed.undos >= c.ops.length, `${label}: every change can be undone`);
    assert.ok(Buffer.from(replayed.undone, 'base64').equals(fs.readFileSync(path.join(inputs, c.file))), `${label}: undone, the file's bytes`);
    assert.equal(replayed.redone, replayed.saved, `${label}: redone, the changed bytes again`);
  }
});

check('what noxatool edit refuses, the page refuses with the same words', async (t) => {
  for (const c of refusedCases) {
    const label = `${c.file} ${c.args.join(' ')}`;
    const done = run(['edit', c.file, '-o', path.join(work, 'refused.out'), ...c.args]);
    assert.notEqual(done.status, 0, `${label}: noxatool refuses it`);
    const replayed = await replayInPage(t.page, c.file, read(c.file), [[c.op[0], withFiles(c.op[1])]]);
    const [result] = replayed.results;
    assert.equal(result.applied, false, `${label}: the page refuses it`);
    // The page names a file by its name, noxatool by the path it was given;
    // the page names its field where noxatool names its option.
    const words = result.error.replace(/^[^:/]+\.(png|tga|webp|pal|act|gpl|json): /, '');
    const toolSays = c.named ? done.stderr.replaceAll(...c.named) : done.stderr.replace(/\n$/, c.adds ?? '\n');
    assert.ok(words.length > 10 && toolSays.includes(`: ${words}`), `${label}: the page says "${result.error}", noxatool "${done.stderr.trim()}"`);
    if (c.missing) {
      const first = /#([0-9a-f]{6}) \((\d+) pixels?\)/.exec(done.stderr);
      assert.ok(first && result.missing.startsWith(`#${first[1].toUpperCase()}: ${first[2]} pixel`),
        `${label}: the colours missing listed as the window lists them: ${result.missing}`);
    }
    assert.ok(Buffer.from(replayed.saved, 'base64').equals(fs.readFileSync(path.join(inputs, c.file))), `${label}: nothing changed`);
  }
});

check('a sheet refused for colours the palette lacks leaves the set and its undo and redo lists as they were', async (t) => {
  const sheet = withFiles({ map: 'sheet/mixed.json', pictures: ['sheet/gem.png', 'sheet/small.png'], resize: true });
  const outcome = await t.page.evaluate(async (bytes, sheet) => {
    const toBuffer = (list) => Uint8Array.from(list).buffer;
    const core = window.core ??= await window.NoxaCore.start();
    const model = await core.open('gem.taf', toBuffer(bytes));
    const edit = async (operation, args) => (await core.edit(model.file, operation, args)).result;
    const saved = async () => window.base64(new Uint8Array(await core.editedBytes(model.file)));
    await edit('delete', { list: '4' });
    await edit('reverse', { text: '0-1' });
    const reversed = await saved();
    await edit('undo');
    const before = await saved();
    const refused = await edit('fromSheet', {
      map: { name: sheet.map.name, bytes: toBuffer(sheet.map.bytes) },
      pictures: sheet.pictures.map((p) => ({ name: p.name, bytes: toBuffer(p.bytes) })), resize: true,
    });
    const after = await saved();
    const redo = await edit('redo');
    const redone = await saved();
    const undos = [await edit('undo'), await edit('undo'), await edit('undo')].map((r) => r.applied && r.name);
    await core.close(model.file);
    return { refused, same: after === before, redo: redo.name, redone: redone === reversed, undos };
  }, read('gem.taf'), sheet);
  assert.equal(outcome.refused.applied, false);
  assert.ok(outcome.refused.missing.length > 0, 'refused for the colours the palette lacks');
  assert.ok(outcome.same, 'the set as it was');
  assert.equal(outcome.redo, 'Reverse frames 0-1', 'the redo list as it was');
  assert.ok(outcome.redone);
  assert.deepEqual(outcome.undos, ['Reverse frames 0-1', 'Delete frame 4', false], 'the undo list as it was');
});

// 256 records naming one 8 MiB frame: a file of 8 MiB whose save would
// pass the 2 GiB its offsets reach, until frames go. It is made in the page:
// carried there as a list of numbers it would be far larger.
check('a change that would pass 2 GiB is refused and leaves the set and its undo and redo lists as they were', async (t) => {
  const outcome = await t.page.evaluate(async () => {
    const records = 256, side = 2048, first = 787;
    const streamAt = first + 14 * records;
    const bytes = new Uint8Array(streamAt + side * side * 2);
    const view = new DataView(bytes.buffer);
    bytes.set([0x54, 0x41, 0x46, 0]);
    view.setUint16(4, 16, true);
    view.setUint16(6, records, true);
    for (let i = 0; i < records; ++i) {
      const at = first + 14 * i;
      view.setUint16(at + 2, side, true);
      view.setUint16(at + 4, side, true);
      view.setUint32(at + 6, at + 14, true);
      view.setUint32(at + 10, streamAt, true);
    }
    const core = window.core ??= await window.NoxaCore.start();
    const model = await core.open('big.taf', bytes.buffer.slice(0));
    const edit = async (operation, args) => (await core.edit(model.file, operation, args)).result;
    const same = async () => {
      const now = new Uint8Array(await core.editedBytes(model.file));
      return now.length === bytes.length && now.every((b, i) => b === bytes[i]);
    };
    const steps = [await edit('delete', { list: '5-255' }), await edit('undo')];
    // One change, and a list of copies whose first passes the bound.
    const refused = [await edit('move', { text: '1:0' }), await edit('duplicate', { list: '0,1' })];
    const kept = await same();
    const redo = await edit('redo');
    const undos = [await edit('undo'), await edit('undo')];
    await core.close(model.file);
    return { steps: steps.map((r) => r.applied), refused, kept, redo, undos: undos.map((r) => r.applied && r.name) };
  });
  assert.deepEqual(outcome.steps, [true, true]);
  for (const result of outcome.refused) {
    assert.equal(result.applied, false);
    assert.equal(result.error, 'The saved file would pass 2 GiB, the most its offsets reach');
  }
  assert.ok(outcome.kept, 'the set as it was');
  assert.equal(outcome.redo.applied && outcome.redo.name, 'Delete frames 5-255', 'the redo list as it was');
  assert.deepEqual(outcome.undos, ['Delete frames 5-255', false], 'the undo list as it was');
});

// ---- The page itself.

const fileLines = (page) => page.$$eval('#messages li', (items) => items.map((i) => i.textContent));
const waitFor = (page, body, ...args) => page.waitForFunction(body, { timeout: deadline, polling: 50 }, ...args);
const waitStatus = (page, text) => waitFor(page, (want) => document.querySelector('#status-line').textContent === want, text);
const choiceText = (page) => page.$eval('#file-choice', (e) => e.selectedOptions[0]?.text ?? '');
// A change shows its frame and status line first; the file list and the
// buttons follow once that frame is painted.
const waitChoice = (page, text) => waitFor(page, (want) => document.querySelector('#file-choice').selectedOptions[0]?.text === want, text);
const waitUndo = (page, text) => waitFor(page, (want) => document.querySelector('#edit-undo').textContent === want, text);

async function openInPage(page, names) {
  await (await page.$('#file-input')).uploadFile(...names.map((n) => path.join(inputs, n)));
}

// Waits for the bottom line that says `text`.
const waitLine = (page, text) => waitFor(page, (want) => [...document.querySelectorAll('#messages li')].some((li) => li.textContent === want), text);

// Waits, in this process, for `ready()` to be true.
async function until(ready, what) {
  const begun = Date.now();
  while (!ready()) {
    if (Date.now() - begun > deadline) throw new Error(`waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

check('the Edit panel replaces, deletes and moves frames; the keys undo and redo; Save downloads noxatool\'s bytes', async (t) => {
  const { page } = t;
  await openInPage(page, ['ball.tgp', 'gem.taf']);
  await waitStatus(page, 'Num:1 / 8 X:64 Y:64');
  await page.click('#tab-edit');
  assert.match(await page.$eval('#save-way', (e) => e.textContent), /^Save downloads ball\.tgp/, 'the page says where Save goes');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await waitStatus(page, 'Num:3 / 8 X:64 Y:64');
  await (await page.$('#edit-replace')).uploadFile(path.join(inputs, flamesTga));
  await waitStatus(page, 'Num:3 / 8 X:200 Y:160');
  await waitChoice(page, '*ball.tgp');  // the file list marks the file changed
  // A picture of another size is taken, and said as noxatool's summary says it.
  const summary = mustRun(['edit', 'ball.tgp', '-o', path.join(work, 'resized.tgp'), '--replace', `2=${flamesTga}`]).stdout;
  assert.match(summary, /\(Replace frame 2; frame 2 becomes 200 x 160 \(was 64 x 64\)\)/);
  await waitLine(page, 'Replace frame 2; frame 2 becomes 200 x 160 (was 64 x 64)');
  await page.click('#edit-delete');
  await waitLine(page, 'Delete frame 2');
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
  await waitLine(page, 'Undo Delete frame 2');
  await waitStatus(page, 'Num:3 / 8 X:200 Y:160');
  await page.keyboard.down('Control');
  await page.keyboard.press('y');
  await page.keyboard.up('Control');
  await waitLine(page, 'Redo Delete frame 2');
  await waitStatus(page, 'Num:3 / 7 X:64 Y:64');
  assert.equal(await page.$eval('#edit-undo', (b) => b.textContent), 'Undo Delete frame 2');

  // Frames 1 and 3 selected with Ctrl clicks in the overview and dragged onto frame 0's left half.
  await page.click('#tab-overview');
  await page.waitForSelector('.thumb[data-frame="3"]', { timeout: deadline });
  await page.click('.thumb[data-frame="1"]');
  await page.keyboard.down('Control');
  await page.click('.thumb[data-frame="3"]');
  await page.keyboard.up('Control');
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    const from = document.querySelector('.thumb[data-frame="3"]');
    const to = document.querySelector('.thumb[data-frame="0"]');
    from.dispatchEvent(new DragEvent('dragstart', { dataTransfer: transfer, bubbles: true }));
    to.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true, clientX: to.getBoundingClientRect().left + 2 }));
  });
  await waitLine(page, 'Move frames 1, 3 before frame 0');
  const want = path.join(work, 'ui-ball.tgp');
  mustRun(['edit', 'ball.tgp', '-o', want, '-q', '--replace', `2=${flamesTga}`, '--delete', '2', '--move', '1,3:0']);

  await page.click('#tab-edit');
  await page.click('#edit-save');
  const saved = await t.downloaded('ball.tgp');
  assert.ok(fs.readFileSync(saved).equals(fs.readFileSync(want)), 'the download holds noxatool edit\'s bytes');
  await waitFor(page, () => document.querySelector('#file-choice').selectedOptions[0].text === 'ball.tgp');
  assert.equal(await page.$eval('#edit-save', (b) => b.disabled), true, 'nothing left to save');
  // The core's model keeps the saved state: undone past it the file is
  // marked again, redone back to it not.
  await page.click('#edit-undo');
  await waitChoice(page, '*ball.tgp');
  assert.equal(await page.$eval('#edit-save', (b) => b.disabled), false, 'undone: a change from the file saved');
  await page.click('#edit-redo');
  await waitChoice(page, 'ball.tgp');
  assert.equal(await page.$eval('#edit-save', (b) => b.disabled), true, 'redone to the state saved');
});

check('changes not saved stay while another file is on show, and opening others or leaving asks first', async (t) => {
  const { page } = t;
  await page.click('#edit-duplicate');
  await waitFor(page, () => / 8 X:/.test(document.querySelector('#status-line').textContent));
  await page.keyboard.press('PageDown');
  await waitStatus(page, 'Num:1 / 5 X:96 Y:96');
  await page.keyboard.press('PageDown');
  await waitFor(page, () => / 8 X:/.test(document.querySelector('#status-line').textContent));
  assert.equal(await choiceText(page), '*ball.tgp', 'the change is still there');
  const asked = [];
  const answer = (dialog) => {
    asked.push(`${dialog.type()}: ${dialog.message()}`);
    dialog.dismiss();
  };
  page.on('dialog', answer);
  await openInPage(page, ['sunset.tbf']);
  await until(() => asked.length > 0, 'the question before the files are replaced');
  assert.ok(asked.some((q) => q.startsWith('confirm: The changes to ball.tgp are not saved')), `asked: ${asked}`);
  assert.equal(await choiceText(page), '*ball.tgp', 'declined, the files stay');
  // Leaving the page asks too (the browser's own question).
  page.reload().catch(() => {});
  await until(() => asked.some((q) => q.startsWith('beforeunload')), 'the question before leaving');
  page.off('dialog', answer);
  assert.equal(await choiceText(page), '*ball.tgp', 'declined, the page stays');
});

check('Save writes the whole file through its handle; a failed or stopped write leaves the file as it was', async (t) => {
  const { page } = t;
  const want = path.join(work, 'opfs-five.tgp');
  mustRun(['edit', 'five.tgp', '-o', want, '-q', '--reverse', '0-4']);
  const accept = (dialog) => dialog.accept();
  page.on('dialog', accept);  // the changes to ball.tgp go
  const outcome = await page.evaluate(async (bytes) => {
    const saving = await import('/app/saving.js');
    const folder = await navigator.storage.getDirectory();
    const handle = await folder.getFileHandle('five.tgp', { create: true });
    await saving.writeWhole(handle, Uint8Array.from(bytes));
    const contents = async () => Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    // Opened as a file the page was given with its handle.
    const input = document.querySelector('#file-input');
    const transfer = new DataTransfer();
    transfer.items.add(await handle.getFile());
    input.files = transfer.files;
    saving.rememberHandle(input.files[0], handle);
    input.dispatchEvent(new Event('change'));
    return { first: await contents() };
  }, read('five.tgp'));
  assert.deepEqual(outcome.first, read('five.tgp'));
  await waitStatus(page, 'Num:1 / 5 X:1 Y:1');
  page.off('dialog', accept);
  await page.click('#tab-edit');
  assert.equal(await page.$eval('#save-way', (e) => e.textContent), 'Save writes five.tgp in place.');
  await page.evaluate(() => { window.prompt = () => '0-4'; });
  await page.click('#edit-reverse');
  await waitStatus(page, 'Num:1 / 5 X:5 Y:1');
  await page.click('#edit-save');
  await waitLine(page, 'five.tgp: saved');
  const after = await page.evaluate(async () => {
    const handle = await (await navigator.storage.getDirectory()).getFileHandle('five.tgp');
    return Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
  });
  assert.ok(Buffer.from(after).equals(fs.readFileSync(want)), 'the file holds noxatool edit\'s bytes');
  assert.equal(await choiceText(page), 'five.tgp', 'saved, no mark');
  await waitFor(page, () => document.querySelector('#frame-canvas').width === 5);  // the frame still on show

  // A write that fails part-way, and one stopped part-way: the file keeps its bytes.
  const kept = await page.evaluate(async () => {
    const saving = await import('/app/saving.js');
    const handle = await (await navigator.storage.getDirectory()).getFileHandle('five.tgp');
    const before = Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    const failing = (stop) => ({
      name: handle.name, kind: 'file',
      queryPermission: () => handle.queryPermission({ mode: 'readwrite' }),
      async createWritable() {
        const real = await handle.createWritable();
        return {
          async write(bytes) {
            await real.write(bytes.slice(0, 7));
            if (stop) await real.abort();
            throw new Error(stop ? 'stopped' : 'the disk is full');
          },
          abort: () => real.abort().catch(() => {}),
          close: () => real.close(),
        };
      },
    });
    const outcomes = [];
    for (const stop of [false, true]) {
      try {
        await saving.writeWhole(failing(stop), new Uint8Array(4096).fill(0x5a));
        outcomes.push('written');
      } catch (error) {
        const now = Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
        outcomes.push(JSON.stringify(now) === JSON.stringify(before) ? 'kept' : 'changed');
      }
    }
    return outcomes;
  });
  assert.deepEqual(kept, ['kept', 'kept']);

  // A file the page may not yet write: the browser is asked (its prompt), and
  // a refusal writes nothing and says so.
  const asked = await page.evaluate(async () => {
    const saving = await import('/app/saving.js');
    const calls = [];
    const waiting = () => calls.push('waiting said');
    const handle = {
      name: 'five.tgp', kind: 'file',
      queryPermission: async ({ mode }) => { calls.push(`query ${mode}`); return 'prompt'; },
      requestPermission: async ({ mode }) => { calls.push(`request ${mode}`); return 'denied'; },
      createWritable: async () => { calls.push('createWritable'); throw new Error('written without leave'); },
    };
    try {
      await saving.writeWhole(handle, new Uint8Array(4), { waiting });
      calls.push('written');
    } catch (error) {
      calls.push(error.message);
    }
    return calls;
  });
  assert.deepEqual(asked, ['query readwrite', 'waiting said', 'request readwrite',
    'five.tgp: the browser did not let the page write it; nothing was written']);
});

check('a palette tried shows the frames through it and changes nothing until applied; Palette asks what to keep', async (t) => {
  const { page } = t;
  await openInPage(page, ['gem.taf']);
  await waitStatus(page, 'Num:1 / 5 X:96 Y:96');
  const pixels = () => page.$eval('#frame-canvas', (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data).join());
  const own = await pixels();
  await page.click('#tab-edit');
  await (await page.$('#edit-try-palette')).uploadFile(path.join(inputs, 'swapped.act'));
  await waitFor(page, () => !document.querySelector('#tried-palette').hidden);
  assert.equal(await page.$eval('#tried-palette-name', (e) => e.textContent), 'Trying swapped.act');
  await waitFor(page, (was) => document.querySelector('#frame-canvas').getContext('2d').getImageData(0, 0, 96, 96).data.join() !== was, own);
  assert.equal(await choiceText(page), 'gem.taf', 'a palette tried is no change');
  await page.click('#tried-back');
  await waitFor(page, () => document.querySelector('#tried-palette').hidden);
  await waitFor(page, (was) => document.querySelector('#frame-canvas').getContext('2d').getImageData(0, 0, 96, 96).data.join() === was, own);
  await (await page.$('#edit-try-palette')).uploadFile(path.join(inputs, 'swapped.act'));
  await waitFor(page, () => !document.querySelector('#tried-palette').hidden);
  await page.click('#tried-indices');
  await waitFor(page, () => document.querySelector('#file-choice').selectedOptions[0].text === '*gem.taf');
  await page.click('#edit-undo');
  await waitFor(page, () => document.querySelector('#file-choice').selectedOptions[0].text === 'gem.taf');

  await (await page.$('#edit-palette')).uploadFile(path.join(inputs, 'reversed.act'));
  await page.waitForSelector('#palette-keep[open]', { timeout: deadline });
  await page.click('#palette-keep button[value="colours"]');
  await waitFor(page, () => document.querySelector('#file-choice').selectedOptions[0].text === '*gem.taf');
  const want = path.join(work, 'ui-gem.taf');
  mustRun(['edit', 'gem.taf', '-o', want, '-q', '--palette', 'reversed.act', '--keep', 'colours']);
  await page.click('#edit-save');
  assert.ok(fs.readFileSync(await t.downloaded('gem.taf')).equals(fs.readFileSync(want)), 'the download holds noxatool edit\'s bytes');
});

check('a picture dropped on the frame or pasted replaces it', async (t) => {
  const { page } = t;
  await openInPage(page, ['sunset.tbf']);
  await waitStatus(page, 'Num:1 / 0 X:120 Y:90');
  // A drop through the browser's own input, as from a file manager.
  const session = await page.createCDPSession();
  const box = await (await page.$('#view')).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const data = { items: [], files: [path.join(inputs, flamesTga)], dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, ...at, data });
  await session.detach();
  await waitStatus(page, 'Num:1 / 0 X:200 Y:160');
  await waitChoice(page, '*sunset.tbf');  // the picture replaced the frame, and did not open as a file
  // A paste of a PNG, as an image editor's copy gives one.
  await page.evaluate(async (bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(bytes)], 'image.png', { type: 'image/png' }));
    document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }));
  }, read(ballPng(6)));
  await waitStatus(page, 'Num:1 / 0 X:64 Y:64');
  await waitUndo(page, 'Undo Replace the picture');
});

// Opens `names`, letting go of any changes not saved.
async function openDropping(page, names) {
  const accept = (dialog) => dialog.accept();
  page.on('dialog', accept);
  await openInPage(page, names);
  await waitFor(page, (want) => document.querySelector('#file-choice').selectedOptions[0]?.text === want, names[0]);
  page.off('dialog', accept);
}

// Selects frames `from` to `to` in the overview, as Shift and a click do.
async function selectInOverview(page, from, to) {
  await page.click('#tab-overview');
  await page.waitForSelector(`.thumb[data-frame="${to}"]`, { timeout: deadline });
  await page.click(`.thumb[data-frame="${from}"]`);
  await page.keyboard.down('Shift');
  await page.click(`.thumb[data-frame="${to}"]`);
  await page.keyboard.up('Shift');
}

// The changes noxatool edit's summary names for `args` on `file`.
const toolChanges = (file, args) =>
  /\((.*)\)\n$/.exec(mustRun(['edit', file, '-o', path.join(work, 'summary.out'), '--overwrite', ...args]).stdout)[1];

check('the overview\'s selection is what each Edit button changes, once the overview is hidden too', async (t) => {
  const { page } = t;
  await openDropping(page, ['ball.tgp']);
  await waitStatus(page, 'Num:1 / 8 X:64 Y:64');
  // Move and Reverse ask for their frames, the selection offered: taken as offered.
  await page.evaluate(() => {
    window.prompt = (question, offered) => {
      window.offered.push(offered);
      return offered;
    };
  });
  // button, the changes noxatool names for the same, the frames left
  const cases = [
    { button: '#edit-delete', args: ['--delete', '1-3'], frames: 5 },
    { button: '#edit-move', args: ['--move', '1,2,3:0'], frames: 8, prompt: '1,2,3:0' },
    { button: '#edit-reverse', args: ['--reverse', '1-3'], frames: 8, prompt: '1-3' },
    { button: '#edit-duplicate', args: ['--duplicate', '3', '--duplicate', '2', '--duplicate', '1'], frames: 11 },
    { input: '#edit-insert', args: ['--insert', `4=${ballPng(7)}`], frames: 9 },
  ];
  for (const c of cases) {
    await selectInOverview(page, 1, 3);
    await page.click('#tab-edit');
    assert.equal(await page.$eval('#edit-selection', (e) => e.textContent), 'The commands change frames 1-3.');
    await page.evaluate(() => { window.offered = []; });
    if (c.button) await page.click(c.button);
    else await (await page.$(c.input)).uploadFile(path.join(inputs, ballPng(7)));
    const changes = toolChanges('ball.tgp', c.args).split('; ');
    await waitLine(page, changes.at(-1));
    await waitFor(page, (want) => document.querySelector('#status-line').textContent.includes(` / ${want} `), c.frames);
    assert.deepEqual(await page.evaluate(() => window.offered), c.prompt ? [c.prompt] : [], `${c.args[0]}: the selection offered`);
    for (let undo = changes.length; undo > 0; --undo) await page.click('#edit-undo');
    await waitChoice(page, 'ball.tgp');
  }
});

check('a long press on a touch screen toggles a frame in the selection, which Delete then changes', async (t) => {
  const { page: touch } = await openPage(t.browser, t.origin, t.log);
  try {
    await touch.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await touch.goto(`${t.origin}/`);
    await touch.waitForSelector('body[data-ready="true"]', { timeout: deadline });
    await openInPage(touch, ['ball.tgp']);
    await waitStatus(touch, 'Num:1 / 8 X:64 Y:64');
    await touch.tap('#tab-overview');
    await touch.waitForSelector('.thumb[data-frame="5"]', { timeout: deadline });
    const pressed = () => touch.$$eval('.thumb[aria-pressed="true"]', (all) => all.map((b) => Number(b.dataset.frame)));
    const longPress = async (frame) => {
      const box = await (await touch.$(`.thumb[data-frame="${frame}"]`)).boundingBox();
      const was = await pressed();
      await touch.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
      // Held until the selection changes, then let go.
      await waitFor(touch, (before) => document.querySelectorAll('.thumb[aria-pressed="true"]').length !== before, was.length);
      await touch.touchscreen.touchEnd();
    };
    await longPress(2);
    await longPress(5);
    assert.deepEqual(await pressed(), [0, 2, 5], 'the frame on show and the two pressed');
    await longPress(0);
    assert.deepEqual(await pressed(), [2, 5], 'a second long press takes a frame out');
    await touch.tap('#tab-edit');
    await touch.tap('#edit-delete');
    await waitLine(touch, toolChanges('ball.tgp', ['--delete', '2,5']));
    await waitStatus(touch, 'Num:3 / 6 X:64 Y:64');
    // A tap shows its frame, as a click does.
    await touch.tap('#tab-overview');
    await touch.waitForSelector('.thumb[data-frame="4"]', { timeout: deadline });
    await touch.tap('.thumb[data-frame="4"]');
    await waitStatus(touch, 'Num:5 / 6 X:64 Y:64');
    assert.deepEqual(await pressed(), [4]);
  } finally {
    touch.on('dialog', (dialog) => dialog.accept());
    await touch.close({ runBeforeUnload: false });
  }
});

check('clear pixels take the Transparent colour field\'s colour, and with it empty are refused in noxatool\'s words', async (t) => {
  const { page } = t;
  await openDropping(page, ['keyed.tgp']);
  await waitStatus(page, 'Num:1 / 3 X:6 Y:4');
  await page.click('#tab-edit');
  const field = (text) => page.$eval('#edit-transparent', (input, value) => { input.value = value; }, text);
  const replaceWithClear = () => page.$('#edit-replace').then((input) => input.uploadFile(path.join(inputs, 'clear.png')));
  const refusal = runTool(noxatool, ['edit', 'keyed.tgp', '-o', path.join(work, 'clear.out'), '--replace', '0=clear.png'], { cwd: inputs });
  const words = /: (\d+ pixels of the picture are clear.*)\n/.exec(refusal.stderr)[1];
  // field, the line
  const cases = [
    { text: '', line: `${words}; Transparent colour says which colour they become` },
    { text: 'not a colour', line: 'Transparent colour takes a colour such as #ff00ff, 255,0,255 or magenta' },
  ];
  for (const c of cases) {
    await field(c.text);
    await replaceWithClear();
    await waitLine(page, c.line);
    assert.equal(await choiceText(page), 'keyed.tgp', `"${c.text}": nothing changed`);
  }
  assert.equal(await page.$eval('#edit-transparent', (input) => input.labels[0].textContent.trim()), 'Transparent colour');
  assert.equal(await page.$eval('#edit-transparent', (input) => input.placeholder), '#ff00ff, 255,0,255 or magenta');
  await field('magenta');
  await replaceWithClear();
  await waitStatus(page, 'Num:1 / 3 X:3 Y:7');
  const want = path.join(work, 'clear-keyed.tgp');
  mustRun(['edit', 'keyed.tgp', '-o', want, '-q', '--replace', '0=clear.png', '--transparent', 'magenta']);
  await page.click('#edit-save');
  assert.ok(fs.readFileSync(await t.downloaded('keyed.tgp')).equals(fs.readFileSync(want)), 'the download holds noxatool edit\'s bytes');
  await field('');
});

check('Palette and Try palette wait for a paletted set; a question declined takes its line away', async (t) => {
  const { page } = t;
  await openDropping(page, ['ball.tgp', 'gem.taf']);
  await page.click('#tab-edit');
  const disabled = () => page.$$eval('[data-chooses="edit-palette"], [data-chooses="edit-try-palette"]', (all) => all.map((b) => b.disabled));
  assert.deepEqual(await disabled(), [true, true], 'a 16-bit set has no palette');
  await page.focus('#view');
  await page.keyboard.press('PageDown');
  await waitStatus(page, 'Num:1 / 5 X:96 Y:96');
  await waitFor(page, () => !document.querySelector('[data-chooses="edit-palette"]').disabled);
  assert.deepEqual(await disabled(), [false, false]);
  await page.click('#edit-duplicate');
  await waitLine(page, 'Duplicate frame 0');
  // A ball's frame holds colours the gem's palette lacks: declined, no line
  // is left that would read as this change's.
  const decline = (dialog) => dialog.dismiss();
  page.on('dialog', decline);
  await (await page.$('#edit-replace')).uploadFile(path.join(inputs, ballPng(2)));
  await waitFor(page, () => document.querySelectorAll('#messages li').length === 0);
  page.off('dialog', decline);
});

// Opens `bytes` as `name` from the origin's private file system, as a file
// given with its handle: a save writes it in place.
async function openWithHandle(page, name, bytes) {
  const accept = (dialog) => dialog.accept();
  page.on('dialog', accept);
  await page.evaluate(async (name, bytes) => {
    const saving = await import('/app/saving.js');
    const handle = await (await navigator.storage.getDirectory()).getFileHandle(name, { create: true });
    await saving.writeWhole(handle, Uint8Array.from(bytes));
    const input = document.querySelector('#file-input');
    const transfer = new DataTransfer();
    transfer.items.add(await handle.getFile());
    input.files = transfer.files;
    saving.rememberHandle(input.files[0], handle);
    input.dispatchEvent(new Event('change'));
  }, name, bytes);
  await waitFor(page, (want) => document.title === `${want} - Noxa`, name);
  page.off('dialog', accept);
}

const privateFile = (page, name) => page.evaluate(async (name) => {
  try {
    const handle = await (await navigator.storage.getDirectory()).getFileHandle(name);
    return Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
  } catch {
    return null;
  }
}, name);

// Answers the page's question with the button of `words`, once it asks `text`.
async function answerAsk(page, text, words) {
  await page.waitForSelector('#ask[open]', { timeout: deadline });
  assert.equal(await page.$eval('#ask-text', (e) => e.textContent), text);
  const buttons = await page.$$eval('#ask button', (all) => all.map((b) => b.textContent));
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Cancel', 'Cancel is the default');
  assert.ok(buttons.includes(words), `the buttons: ${buttons}`);
  await page.$$eval('#ask button', (all, want) => all.find((b) => b.textContent === want).click(), words);
  await waitFor(page, () => !document.querySelector('#ask').open);
}

check('a damaged file\'s save says first what it cannot keep; Cancel leaves the file\'s bytes as they were', async (t) => {
  const { page } = t;
  await openWithHandle(page, 'cut.taf', read('cut.taf'));
  await waitStatus(page, 'Num:1 / 5 X:1 Y:1');
  await page.click('#tab-edit');
  await page.click('#edit-duplicate');
  await waitChoice(page, '*cut.taf');
  const lost = /cut.taf: (Frame 4: .*)\n/.exec(run(['edit', 'cut.taf', '--duplicate', '0']).stderr)[1];
  const question = `cut.taf was read with problems; a save writes it whole, and cannot keep:\n${lost}\n\nSave it?`;
  await page.click('#edit-save');
  await answerAsk(page, question, 'Cancel');
  assert.deepEqual(await privateFile(page, 'cut.taf'), read('cut.taf'), 'declined, the bytes as they were');
  assert.equal(await choiceText(page), '*cut.taf', 'and the change still to save');
  await page.click('#edit-save');
  await answerAsk(page, question, 'Save');
  await waitLine(page, 'cut.taf: saved');
  const want = path.join(work, 'cut-saved.taf');
  mustRun(['edit', 'cut.taf', '-o', want, '-q', '--duplicate', '0']);
  assert.ok(Buffer.from(await privateFile(page, 'cut.taf')).equals(fs.readFileSync(want)), 'saved, noxatool edit\'s bytes');
});

check('a save in place over a file another program changed or deleted since it was read asks first', async (t) => {
  const { page } = t;
  const other = Array.from(Buffer.from('another program wrote this'));
  // what the other program does, the question, the answer, what the file then holds
  const cases = [
    { does: 'writes', text: 'five.tgp was changed by another program since it was read. Replace it with the set shown here?',
      answer: 'Cancel', holds: other },
    { does: 'writes', text: 'five.tgp was changed by another program since it was read. Replace it with the set shown here?',
      answer: 'Replace', holds: 'saved' },
    { does: 'deletes', text: 'five.tgp was deleted by another program. Save the set shown here as five.tgp?',
      answer: 'Cancel', holds: null },
    { does: 'deletes', text: 'five.tgp was deleted by another program. Save the set shown here as five.tgp?',
      answer: 'Save', holds: 'saved' },
  ];
  const want = path.join(work, 'reversed-five.tgp');
  mustRun(['edit', 'five.tgp', '-o', want, '-q', '--reverse', '0-4']);
  await page.evaluate(() => { window.prompt = () => '0-4'; });
  for (const c of cases) {
    const label = `${c.does}, ${c.answer}`;
    await openWithHandle(page, 'five.tgp', read('five.tgp'));
    await waitStatus(page, 'Num:1 / 5 X:1 Y:1');
    await page.click('#tab-edit');
    await page.click('#edit-reverse');
    await waitChoice(page, '*five.tgp');
    await page.evaluate(async (does, bytes) => {
      const folder = await navigator.storage.getDirectory();
      if (does === 'deletes') return folder.removeEntry('five.tgp');
      const writable = await (await folder.getFileHandle('five.tgp')).createWritable();
      await writable.write(Uint8Array.from(bytes));
      await writable.close();
    }, c.does, other);
    await page.click('#edit-save');
    await answerAsk(page, c.text, c.answer);
    if (c.holds === 'saved') {
      await waitLine(page, 'five.tgp: saved');
      assert.ok(Buffer.from(await privateFile(page, 'five.tgp')).equals(fs.readFileSync(want)), `${label}: noxatool edit's bytes`);
      assert.equal(await choiceText(page), 'five.tgp', `${label}: saved, no mark`);
    } else {
      assert.deepEqual(await privateFile(page, 'five.tgp'), c.holds, `${label}: the other program's file left as it is`);
      assert.equal(await choiceText(page), '*five.tgp', `${label}: the change still to save`);
    }
  }
});

// ---- Setting up, running, reporting.

async function main() {
  requireSite(site, ['core/client.js']);
  prepare();
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const { server, origin } = await startServer({ '/test/': path.join(here, '..', 'core'), '/': site });
  const browser = await launchChromium();
  const log = [];
  let failed = 0;
  const started = Date.now();
  try {
    // The core's checks run in the core's test page; the page's in the page.
    const { page: corePage, left: coreLeft } = await openPage(browser, origin, log);
    await corePage.goto(`${origin}/test/index.html`);
    await corePage.waitForFunction(() => window.loaded === true, { timeout: deadline });
    const { page, left } = await openPage(browser, origin, log);
    await page.setViewport({ width: 1366, height: 768 });
    const downloaded = await allowDownloads(page, downloads, deadline);
    await page.goto(`${origin}/`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
    const t = { page, downloaded, browser, origin, log };
    failed += await runChecks(checks, t, {
      work, log,
      before: async (t, place) => {
        t.page = place < 4 ? corePage : page;
        // Only the tab in front draws; the page's checks wait for drawn frames.
        await t.page.bringToFront();
      },
    });
    failed += checkNothingLeft([...coreLeft, ...left]);
  } finally {
    await browser.close();
    server.close();
  }
  report(checks.length + 1, failed, started);
}

runMain(main);
