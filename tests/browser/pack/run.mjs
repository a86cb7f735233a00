// The page's Pack panel in Debian's Chromium beside noxatool pack: numbered
// pictures, the page's own ZIP of every frame, sheets with their JSON and a
// pack like an open file give the very bytes and lines noxatool gives from the same pictures; bad
// pictures and hostile ZIP archives get a line, and the page goes on.
//   node run.mjs NOXATOOL SAMPLES_DIR SITE_DIR WORK_DIR

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  checkList, checkNothingLeft, crc32, freshFolder, launchChromium, mustRunTool, openPage, png, report, requireSite, runChecks, runMain, startServer,
} from '../lib.mjs';

const [noxatool, samples, site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const deadline = 120000;  // generous: a busy machine, a cold worker

// noxatool run in the work folder, so that the names it prints are the
// page's; its standard output.
const noxa = (...args) => mustRunTool(noxatool, args, { cwd: work }).stdout.trim().split('\n');

// ---- ZIP archives built from bytes, as hostile as a test needs.

// entries: [{ name, bytes } | { name, packed, size, crc }]: stored bytes, or
// deflated data with the size and CRC the archive claims for it.
function zipOf(entries) {
  const locals = [], centrals = [];
  let offset = 0;
  for (const entry of entries) {
    const name = Buffer.from(entry.name, 'utf8');
    const data = entry.packed ?? entry.bytes;
    const size = entry.size ?? entry.bytes.length, crc = entry.crc ?? crc32(entry.bytes);
    const method = entry.packed ? 8 : 0;
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(method, 8);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(size, 22);
    local.writeUInt16LE(name.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(method, 10);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(data.length, 20);
    central.writeUInt32LE(size, 24);
    central.writeUInt16LE(name.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, name, data);
    centrals.push(central, name);
    offset += local.length + name.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Math.min(entries.length, 0xffff), 8);
  end.writeUInt16LE(Math.min(entries.length, 0xffff), 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

function hostileZips(folder, picture) {
  fs.mkdirSync(folder, { recursive: true });
  const zeros = Buffer.alloc(100 << 20);
  const packedZeros = zlib.deflateRawSync(zeros);
  const zerosCrc = crc32(zeros);
  const written = {
    'outside.zip': zipOf([{ name: 'frames/00.png', bytes: picture }, { name: 'frames/../../01.png', bytes: picture }]),
    // About 800 KB that would unpack to 800 MiB.
    'bomb.zip': zipOf(Array.from({ length: 8 }, (_, i) => ({ name: `0${i}.png`, packed: packedZeros, size: zeros.length, crc: zerosCrc }))),
    // One entry claiming 1,000 bytes whose data goes on to 100 MiB.
    'lying.zip': zipOf([{ name: '00.png', packed: packedZeros, size: 1000, crc: 0 }]),
    'many.zip': zipOf(Array.from({ length: 50000 }, (_, i) => ({ name: `${String(i).padStart(5, '0')}.png`, bytes: Buffer.alloc(0) }))),
  };
  for (const [name, bytes] of Object.entries(written)) fs.writeFileSync(path.join(folder, name), bytes);
  return Object.fromEntries(Object.keys(written).map((name) => [name, path.join(folder, name)]));
}

// ---- What the page is asked.

const lastMessage = (page) => page.$$eval('#messages li', (items) => {
  const last = items.at(-1);
  return last ? { text: last.textContent, kind: last.className } : null;
});

// Drops `files` (and folders) on `selector`, as a file manager does.
async function dropOn(page, selector, files) {
  const session = await page.createCDPSession();
  const box = await (await page.$(selector)).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, ...at, data });
  await session.detach();
}

// Packs `files` with the panel's fields set as `fields` says (a name or
// kind null left as the files chosen set it), the files given `how`:
// 'input' (the files chooser), 'folder' (the folder chooser) or 'drop'; the
// file made and its message, or the refusal's message, and what the panel
// showed.
async function packInPage(page, files, { how = 'input', name = 'frames', kind = 'tgp', coding = 'shortest', transparent = null } = {}) {
  await page.click('#tab-pack');
  await page.$eval('#pack-chosen', (p) => { p.textContent = ''; });
  if (how === 'drop') await dropOn(page, '#panel-pack', files);
  else await (await page.$(how === 'folder' ? '#pack-folder' : '#pack-input')).uploadFile(...files);
  // Shown once the name and kind follow what was chosen.
  await page.waitForFunction(() => document.querySelector('#pack-chosen').textContent !== '', { timeout: deadline, polling: 50 });
  if (name !== null) await page.$eval('#pack-name', (input, value) => { input.value = value; }, name);
  if (kind !== null) await page.select('#pack-kind', kind);
  await page.select('#pack-coding', coding);
  await page.$eval('#pack-transparent-on', (box, on) => { box.checked = on; }, transparent !== null);
  if (transparent) await page.$eval('#pack-transparent', (input, value) => { input.value = value; }, transparent);
  // A mark on the list, so that the message waited for is this pack's.
  await page.$eval('#messages', (list) => list.replaceChildren());
  await page.click('#pack-button');
  await page.waitForFunction(() => document.querySelector('#messages li') && !document.querySelector('#pack-button').disabled,
    { timeout: deadline, polling: 50 });
  const message = await lastMessage(page);
  const shown = await page.evaluate(() => ({
    chosen: document.querySelector('#pack-chosen').textContent, name: document.querySelector('#pack-name').value,
    kind: document.querySelector('#pack-kind').value,
  }));
  if (message.kind !== 'done') return { message, bytes: null, ...shown };
  const bytes = Buffer.from(await page.$eval('#pack-results a', async (a) =>
    Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()))));
  const fileName = await page.$eval('#pack-results a', (a) => a.download);
  return { message, bytes, fileName, ...shown };
}

async function openInViewer(page, file) {
  await (await page.$('#file-input')).uploadFile(file);
  await page.waitForFunction((name) => document.title === `${name} - Noxa`, { timeout: deadline }, path.basename(file));
}

// noxatool's PNG export of `file` into `folder`; the folder of its frames.
function exported(file, folder) {
  noxa('export', '--format', 'png', '-q', '-o', folder, file);
  const top = path.join(folder, path.basename(file));
  return path.join(top, fs.readdirSync(top).find((entry) => fs.statSync(path.join(top, entry)).isDirectory()));
}

const pngsIn = (folder) => fs.readdirSync(folder).filter((n) => n.endsWith('.png')).map((n) => path.join(folder, n));

const { checks, check } = checkList();

check('numbered pictures give noxatool\'s bytes and line, in each kind and coding', async (t) => {
  // name, the sample exported, the panel's kind and coding, noxatool's options
  const cases = [
    { name: 'ball.tgp', from: 'ball.tgp', kind: 'tgp', coding: 'shortest', options: [] },
    { name: 'ball.taf', from: 'ball.tgp', kind: 'taf16', coding: 'raw', options: ['--raw'] },
    { name: 'flames.tgp', from: 'flames.taf', kind: 'tgp', coding: 'rle', options: ['--rle'] },
    { name: 'gem.taf', from: 'gem.taf', kind: 'taf19', coding: 'shortest', options: ['--video', '19'] },
    { name: 'sunset.tbf', from: 'sunset.tbf', kind: 'tbf', coding: 'shortest', options: [] },
  ];
  for (const c of cases) {
    // The pictures alone in a folder: beside their list, noxatool would
    // change the file they came from instead.
    const frames = path.join(work, 'numbered', c.name, 'pictures');
    fs.mkdirSync(frames, { recursive: true });
    for (const file of pngsIn(exported(path.join(samples, c.from), path.join(work, 'numbered', c.name)))) {
      fs.copyFileSync(file, path.join(frames, path.basename(file)));
    }
    const lines = noxa('pack', pngsIn(frames).length === 1 ? pngsIn(frames)[0] : frames, '-o', c.name, ...c.options);
    const made = await packInPage(t.page, pngsIn(frames), { name: c.name.replace(/\.\w+$/, ''), kind: c.kind, coding: c.coding });
    assert.equal(made.message.kind, 'done', `${c.name}: ${made.message.text}`);
    assert.equal(made.fileName, c.name);
    assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, c.name))), `${c.name}: the bytes are noxatool's`);
    assert.equal(made.message.text, lines.join('; '), `${c.name}: the line is noxatool's`);
  }
});

// The page's ZIP of every frame of `sample`, open in the viewer: its name and path.
async function pageZip(page, sample) {
  await openInViewer(page, path.join(samples, sample));
  await page.click('#tab-export');
  await page.click('[data-export="framesZip"]');
  const link = await page.waitForSelector(`#export-results a[download="${sample.replace('.', '-')}.zip"]`, { timeout: deadline });
  const name = await link.evaluate((a) => a.download);
  const zip = Buffer.from(await link.evaluate(async (a) => Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()))));
  const zipFile = path.join(work, 'zipped', name);
  fs.mkdirSync(path.dirname(zipFile), { recursive: true });
  fs.writeFileSync(zipFile, zip);
  return zipFile;
}

check('the page\'s own ZIP of every frame, unpacked beside its file, packs back byte for byte; the Pack panel packs it like the file on show', async (t) => {
  for (const sample of ['ball.tgp', 'flames.taf', 'gem.taf', 'sunset.tbf']) {
    const zipFile = await pageZip(t.page, sample);
    assert.equal(path.basename(zipFile), sample.replace('.', '-') + '.zip', 'named apart from a TGP of the same stem');
    // Unpacked as a user would, beside the file it was made from, which its
    // top folder leaves alone.
    const unpacked = path.join(work, 'zipped', `unpacked-${sample}`);
    fs.mkdirSync(unpacked);
    fs.copyFileSync(path.join(samples, sample), path.join(unpacked, sample));
    const done = spawnSync('python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', zipFile, unpacked]);
    assert.equal(done.status, 0, String(done.stderr));
    const lists = fs.readdirSync(unpacked, { recursive: true }).filter((n) => path.basename(n) === 'list.txt');
    assert.equal(lists.length, 1, `one list in the ZIP: ${lists}`);
    const top = path.dirname(path.join(unpacked, lists[0]));
    assert.ok(fs.existsSync(path.join(top, 'list.source.json')), 'the list\'s record is in the ZIP');
    // The list names the file alone; pack finds it beside the list's folder and
    // packs the list back into it as an edit that changes nothing.
    const back = noxa('pack', path.join(unpacked, lists[0]), '-o', path.join(unpacked, sample));
    assert.match(back.join('\n'), /no frame changed/, `${sample}: ${back}`);
    assert.ok(fs.readFileSync(path.join(unpacked, sample)).equals(fs.readFileSync(path.join(samples, sample))),
      `${sample}: noxatool packs the unpacked ZIP back into its file byte for byte`);
    // Into a new file of its kind beside it, the same bytes again.
    noxa('pack', path.join(unpacked, lists[0]), '-o', path.join(unpacked, `again-${sample}`));
    assert.ok(fs.readFileSync(path.join(unpacked, `again-${sample}`)).equals(fs.readFileSync(path.join(samples, sample))),
      `${sample}: packed into a new file, its bytes`);
    // Chosen on the Pack panel with its file on show, it is packed like it,
    // named for it, as noxatool packs its pictures --like the file.
    const frameFolder = path.join(top, path.basename(sample, path.extname(sample)));
    const pictures = fs.readdirSync(frameFolder).sort().map((n) => path.join(frameFolder, n));
    const source = path.join(samples, sample);
    const lines = noxa('pack', ...pictures, '--like', source, '-o', `zip-like-${sample}`);
    const made = await packInPage(t.page, [zipFile], { kind: null, name: null });
    assert.equal(made.kind, 'like', `${sample}: the kind follows the ZIP's file, on show`);
    assert.equal(made.fileName, sample);
    assert.equal(made.message.kind, 'done', made.message.text);
    assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, `zip-like-${sample}`))), `${sample}: the bytes are noxatool's`);
    assert.equal(made.message.text, lines.join('; ').replace(`${source} (--like)`, sample).replace(`zip-like-${sample}:`, `${sample}:`));
  }
});

check('the Pack panel takes files dropped on it and a folder, and takes its name and kind from what was chosen', async (t) => {
  await openInViewer(t.page, path.join(samples, 'sunset.tbf'));
  // noxatool's export of ball.tgp: a folder whose list names ball.tgp.
  const ballFolder = path.join(work, 'chosen', 'ball.tgp');
  noxa('export', '--format', 'png', '-q', '-o', path.dirname(ballFolder), path.join(samples, 'ball.tgp'));
  const ballPictures = pngsIn(path.join(ballFolder, 'ball'));
  noxa('pack', ...ballPictures, '-o', 'chosen-ball.tgp');
  const flamesZip = path.join(work, 'zipped', 'flames-taf.zip');
  const gemZip = path.join(work, 'zipped', 'gem-taf.zip');
  fs.copyFileSync(path.join(samples, 'gem.taf'), path.join(work, 'sample-gem.taf'));
  // noxatool's export of gem.taf, its indexed pictures beside their list.
  const gemFolder = path.join(work, 'chosen', 'gem.taf');
  noxa('export', '--format', 'png', '-q', '-o', path.dirname(gemFolder), path.join(samples, 'gem.taf'));
  // That folder zipped as a file manager zips it, under a name of its own:
  // its folder's entry first, then its list, its record, its pictures. And
  // the page's own ZIP as a browser names a second download of it.
  const gemFiles = fs.readdirSync(gemFolder, { recursive: true }).sort()
    .map((n) => ({ name: `gem.taf/${n.split(path.sep).join('/')}`, file: path.join(gemFolder, n) }));
  const zippedFolder = path.join(work, 'chosen', 'mine.zip');
  fs.writeFileSync(zippedFolder, zipOf([{ name: 'gem.taf/', bytes: Buffer.alloc(0) }, ...gemFiles.map(({ name, file }) =>
    (fs.statSync(file).isDirectory() ? { name: `${name}/`, bytes: Buffer.alloc(0) } : { name, bytes: fs.readFileSync(file) }))]));
  const secondDownload = path.join(work, 'chosen', 'gem-taf (1).zip');
  fs.copyFileSync(gemZip, secondDownload);
  // how the files come, what, the name and kind they give; `made` the file
  // whose bytes the pack gives (an 8-bit set's export, the set itself)
  const cases = [
    { how: 'folder', files: [ballFolder], name: 'ball', kind: 'tgp', chosen: 'ball.tgp (10 files)', made: 'chosen-ball.tgp' },
    { how: 'drop', files: [ballFolder], name: 'ball', kind: 'tgp', chosen: 'ball.tgp (10 files)', made: 'chosen-ball.tgp' },
    { how: 'drop', files: [flamesZip], name: 'flames', kind: 'taf16', chosen: 'flames-taf.zip' },
    { how: 'drop', files: [gemZip], name: 'gem', kind: 'taf19', chosen: 'gem-taf.zip', made: 'sample-gem.taf' },
    { how: 'folder', files: [gemFolder], name: 'gem', kind: 'taf19', chosen: 'gem.taf (7 files)', made: 'sample-gem.taf' },
    { how: 'input', files: [zippedFolder], name: 'gem', kind: 'taf19', chosen: 'mine.zip', made: 'sample-gem.taf' },
    { how: 'input', files: [secondDownload], name: 'gem', kind: 'taf19', chosen: 'gem-taf (1).zip', made: 'sample-gem.taf' },
    { how: 'drop', files: [...ballPictures, path.join(ballFolder, 'list.txt')], name: 'ball', kind: 'tgp', chosen: '9 files',
      made: 'chosen-ball.tgp' },
  ];
  for (const c of cases) {
    const label = `${c.how} of ${c.files.map((f) => path.basename(f)).join(', ')}`;
    // Each case starts from a name and kind that what is chosen must change.
    await t.page.$eval('#pack-name', (input) => { input.value = 'frames'; });
    await t.page.select('#pack-kind', 'taf16');
    const made = await packInPage(t.page, c.files, { how: c.how, kind: null, name: null });
    assert.equal(await t.page.title(), 'sunset.tbf - Noxa', `${label}: nothing opened in the viewer`);
    assert.equal(made.chosen, c.chosen, label);
    assert.equal(made.name, c.name, `${label}: the name`);
    assert.equal(made.kind, c.kind, `${label}: the kind`);
    assert.equal(made.message.kind, 'done', `${label}: ${made.message.text}`);
    if (c.made) assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, c.made))), `${label}: noxatool's bytes`);
  }
});

check('a ZIP made by another program (deflated, with folders and macOS\'s resource forks) packs as its pictures do', async (t) => {
  const frames = exported(path.join(samples, 'ball.tgp'), path.join(work, 'elsewhere'));
  const deflated = (name, bytes) => ({ name, packed: zlib.deflateRawSync(bytes), size: bytes.length, crc: crc32(bytes) });
  const entries = [{ name: 'frames/', bytes: Buffer.alloc(0) }, deflated('frames/notes.txt', Buffer.alloc(0))];
  for (const file of pngsIn(frames)) {
    entries.push(deflated(`frames/${path.basename(file)}`, fs.readFileSync(file)));
    entries.push({ name: `__MACOSX/frames/._${path.basename(file)}`, bytes: Buffer.from('resource fork') });
  }
  const zipFile = path.join(work, 'elsewhere', 'frames.zip');
  fs.writeFileSync(zipFile, zipOf(entries));
  const lines = noxa('pack', ...pngsIn(frames), '-o', 'elsewhere.tgp');
  const made = await packInPage(t.page, [zipFile], { name: 'elsewhere', kind: 'tgp' });
  assert.equal(made.message.kind, 'done', made.message.text);
  assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, 'elsewhere.tgp'))), 'the bytes are noxatool\'s');
  assert.equal(made.message.text, lines.join('; '));
});

check('a sheet with its JSON, in each layout and picture, packs as noxatool packs its map', async (t) => {
  // the map's layout, the sheet's picture, the sample on the sheet
  const cases = [
    { layout: 'noxa', image: 'png', from: 'flames.taf' },
    { layout: 'hash', image: 'png', from: 'ball.tgp' },
    { layout: 'array', image: 'webp', from: 'ball.tgp' },
    { layout: 'aseprite', image: 'png', from: 'gem.taf' },
  ];
  for (const c of cases) {
    const folder = path.join(work, 'sheets', c.layout);
    fs.mkdirSync(folder, { recursive: true });
    const sheet = path.join(folder, `sheet.${c.image}`);
    noxa('sheet', path.join(samples, c.from), '--json-format', c.layout, '-o', sheet);
    const output = `sheet-${c.layout}.tgp`;
    const lines = noxa('pack', path.join(folder, 'sheet.json'), '-o', output);
    const made = await packInPage(t.page, [sheet, path.join(folder, 'sheet.json')], { name: `sheet-${c.layout}`, kind: 'tgp' });
    assert.equal(made.message.kind, 'done', `${c.layout}: ${made.message.text}`);
    assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, output))), `${c.layout}: the bytes are noxatool's`);
    assert.equal(made.message.text, lines.join('; '));
  }
});

check('packed like the file on show, its kind, VIDEO, palette and unread bytes are kept as --like keeps them', async (t) => {
  for (const sample of ['gem.taf', 'flames.taf']) {
    const source = path.join(samples, sample);
    const frames = exported(source, path.join(work, 'like', sample));
    const lines = noxa('pack', frames, '--like', source, '-o', `like-${sample}`);
    await openInViewer(t.page, source);
    const made = await packInPage(t.page, pngsIn(frames), { name: `like-${sample.replace(/\.\w+$/, '')}`, kind: 'like' });
    assert.equal(made.message.kind, 'done', made.message.text);
    assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, `like-${sample}`))), `${sample}: the bytes are noxatool's`);
    // noxatool names the file as given on its command line, the page by its name.
    assert.equal(made.message.text, lines.join('; ').replace(`${source} (--like)`, sample));
    // The long line is cut at the window's edge, and the panel stays in the window.
    const edges = await t.page.evaluate(() => ({ side: document.querySelector('#side').getBoundingClientRect().right, window: innerWidth }));
    assert.ok(edges.side <= edges.window, `the side panel ends at ${edges.side}, in a window of ${edges.window}`);
  }
});

check('pictures pack refuses get noxatool\'s words, and a later pack works', async (t) => {
  const frames = exported(path.join(samples, 'ball.tgp'), path.join(work, 'refused', 'ball'));
  const clear = path.join(work, 'refused', 'clear', '00.png');
  fs.mkdirSync(path.dirname(clear), { recursive: true });
  // A 2 x 1 RGBA PNG whose second pixel is fully transparent.
  fs.writeFileSync(clear, pngOf(2, 1, [10, 20, 30, 255, 0, 0, 0, 0]));
  // The page reads each picture as it comes, in the order chosen; the one
  // refused is still the first in frame order (a cut-off 00.png chosen after
  // a clear 01.png), and a picture no frame takes (99.png) is never refused.
  const damaged = path.join(work, 'refused', 'damaged');
  fs.mkdirSync(damaged, { recursive: true });
  fs.writeFileSync(path.join(damaged, '00.png'), fs.readFileSync(path.join(frames, '00.png')).subarray(0, 60));
  fs.copyFileSync(path.join(damaged, '00.png'), path.join(damaged, '99.png'));
  fs.copyFileSync(clear, path.join(damaged, '01.png'));
  const cases = [
    { files: pngsIn(frames), kind: 'tbf', words: 'pack: a TBF holds one picture; 8 were given' },
    { files: [clear], kind: 'tgp',
      words: '00.png: 1 fully transparent pixel, which the game\'s frames cannot hold; Transparent pixels as says which colour they become' },
    { files: [path.join(frames, '00.png'), path.join(frames, '01.png'), path.join(work, 'refused', 'ball', 'ball.tgp', 'list.txt')],
      kind: 'tgp', words: 'list.txt: names ball/02.png, which is not there' },
    { files: [path.join(damaged, '01.png'), path.join(damaged, '00.png')], kind: 'tgp', words: '00.png: not a PNG' },
  ];
  for (const c of cases) {
    const made = await packInPage(t.page, c.files, { kind: c.kind });
    assert.equal(made.message.kind, 'bad', `refused: ${made.message.text}`);
    assert.ok(made.message.text.startsWith(c.words), `"${made.message.text}" says "${c.words}"`);
  }
  const listed = await packInPage(t.page, [path.join(damaged, '99.png'), ...pngsIn(frames), path.join(frames, '..', 'list.txt')],
    { kind: 'tgp' });
  assert.equal(listed.message.kind, 'done', `a damaged picture the list does not name: ${listed.message.text}`);
  // Twelve such pictures, so that the page's helper worker codes some of them.
  const clearOnes = path.join(work, 'refused', 'clear-ones');
  fs.mkdirSync(clearOnes, { recursive: true });
  for (let i = 0; i < 12; ++i) fs.writeFileSync(path.join(clearOnes, `${String(i).padStart(2, '0')}.png`), pngOf(2, 1, [10 * i, 20, 30, 255, 0, 0, 0, 0]));
  const made = await packInPage(t.page, pngsIn(clearOnes), { kind: 'tgp', transparent: '#ff00ff' });
  assert.equal(made.message.kind, 'done', made.message.text);
  noxa('pack', clearOnes, '--transparent', '#ff00ff', '-o', 'frames.tgp');
  assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, 'frames.tgp'))), 'the transparent pixel takes the colour chosen, as --transparent gives it');
});

check('hostile ZIP archives are refused with a line, and the page goes on', async (t) => {
  const frames = exported(path.join(samples, 'ball.tgp'), path.join(work, 'hostile', 'ball'));
  const picture = fs.readFileSync(path.join(frames, '00.png'));
  const zips = hostileZips(path.join(work, 'hostile', 'zips'), picture);
  const cases = [
    { zip: 'outside.zip', words: 'outside.zip: names frames/../../01.png, outside the archive\'s folder' },
    { zip: 'bomb.zip', words: 'bomb.zip: unpacks to more than 768 MiB' },
    { zip: 'lying.zip', words: 'lying.zip: a damaged ZIP archive (the entry 00.png)' },
    { zip: 'many.zip', words: 'many.zip: holds 50000 entries; at most 40000 are read' },
  ];
  for (const c of cases) {
    const made = await packInPage(t.page, [zips[c.zip]], { kind: 'tgp' });
    assert.equal(made.message.kind, 'bad', `${c.zip} refused: ${made.message.text}`);
    assert.ok(made.message.text.startsWith(c.words), `"${made.message.text}" says "${c.words}"`);
  }
  const made = await packInPage(t.page, [path.join(frames, '00.png')], { kind: 'tbf' });
  assert.equal(made.message.kind, 'done', made.message.text);
  await openInViewer(t.page, path.join(samples, 'ball.tgp'));
  await t.page.waitForFunction(() => document.querySelector('#status-line').textContent === 'Num:1 / 8 X:64 Y:64', { timeout: deadline });
});

// A PNG of RGBA pixels, unfiltered.
const pngOf = (width, height, rgba) => png(width, height, 4, (x, y) => rgba.slice(4 * (y * width + x), 4 * (y * width + x) + 4));

async function main() {
  requireSite(site, ['app/pack_panel.js']);
  freshFolder(work);
  const { server, origin } = await startServer({ '/': site });
  const browser = await launchChromium();
  const log = [];
  let failed = 0;
  const started = Date.now();
  try {
    const { page, left } = await openPage(browser, origin, log);
    await page.setViewport({ width: 1366, height: 768 });
    // Downloads are kept out of the way: the bytes are read from the links.
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
    const t = { page };
    console.log(`${await browser.version()} at ${origin}`);
    await page.goto(`${origin}/`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
    failed += await runChecks(checks, t, { work, log });
    failed += checkNothingLeft(left);
  } finally {
    await browser.close();
    server.close();
  }
  report(checks.length + 1, failed, started);
}

runMain(main);
