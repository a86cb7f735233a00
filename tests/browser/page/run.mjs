// Drives the real page (build-web/site) in Debian's Chromium as a user
// would: files opened through the file chooser and by a drop, the viewer's
// keys, the panels, the exports downloaded, the page reloaded with its
// server stopped. Frames are compared pixel for pixel with noxatool's PNG
// export, and exports read back with Pillow beside noxatool's own.
//   node run.mjs NOXATOOL SAMPLES_DIR SITE_DIR WORK_DIR

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  allowDownloads, checkList, mustRunTool, runTool, checkNothingLeft, launchChromium, openPage, report, requireSite, runChecks, runMain, startServer, stopServer,
  unzip,
} from '../lib.mjs';
import { writeFixtures } from './fixtures.mjs';

const [noxatool, samples, site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const here = path.dirname(fileURLToPath(import.meta.url));
const readAnimation = path.join(here, '..', '..', 'tool', 'read_animation.py');
const deadline = 60000;  // generous: a busy machine, a cold worker
const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
const sampleNames = ['ball.tgp', 'flames.taf', 'gem.taf', 'sunset.tbf'];  // natural order

const mustRun = (program, args) => mustRunTool(program, args).stdout;

const urlOf = (file) => `/work/${path.relative(work, file).split(path.sep).join('/')}`;

// noxatool's PNG export of every frame of `file`, in frame order, as URLs
// the page can fetch.
function exportReferences(file) {
  const folder = path.join(work, 'reference');
  mustRun(noxatool, ['export', '--format', 'png', '-q', '-o', folder, file]);
  const top = path.join(folder, path.basename(file));
  const list = fs.readFileSync(path.join(top, 'list.txt'), 'latin1').split(/\r?\n/);
  const names = list.slice(list.findIndex((l) => l.startsWith('***')) + 1).filter((l) => l.trim());
  return names.map((name) => urlOf(path.join(top, ...name.trim().split('\\'))));
}

// What Pillow reads from a picture or animation: size, loop, and each
// frame's duration and pixels.
const pillow = (file) => JSON.parse(mustRun(python, [readAnimation, file]));


// ---- What the page is asked, in its own context.

const statusText = (page) => page.$eval('#status-line', (e) => e.textContent);
const waitStatus = (page, text) => page.waitForFunction(
  (want) => document.querySelector('#status-line').textContent === want, { timeout: deadline, polling: 50 }, text);
const fileLines = (page) => page.$$eval('#messages li', (items) => items.map((i) => i.textContent));

// The export fields back to their first values (the rows' defaults, no
// transparent colour).
const resetFields = (page) => page.$$eval('#panel-export [data-option], #panel-export select, #export-colour, #export-transparent',
  (all) => {
    for (const e of all) {
      if (e.type === 'checkbox') e.checked = e.defaultChecked;
      else if (e.tagName === 'SELECT') e.value = ([...e.options].find((o) => o.defaultSelected) ?? e.options[0]).value;
      else e.value = e.defaultValue;
    }
  });

// The fields by id, the others at their first values: a text, a choice, or
// true or false for a box.
async function setFields(page, values) {
  await resetFields(page);
  await page.evaluate((values) => {
    for (const [id, value] of Object.entries(values)) {
      const field = document.getElementById(id);
      if (typeof value === 'boolean') field.checked = value;
      else field.value = value;
    }
  }, values);
}

// A file downloaded afresh: the one of its name from before goes first.
async function downloadOf(t, name, start) {
  fs.rmSync(path.join(t.downloads, name), { force: true });
  await start();
  return fs.readFileSync(await t.downloaded(name));
}

// The page's files (a Map of name to bytes) beside the folder noxatool
// wrote: the same names, each picture of the same pixels (the PNG encoders
// differ), the list file the same but for the path it names, everything
// else the same bytes.
function expectSameFiles(pageFiles, folder, label) {
  const written = fs.readdirSync(folder, { recursive: true }).filter((n) => fs.statSync(path.join(folder, n)).isFile())
    .map((n) => n.split(path.sep).join('/')).sort();
  assert.deepEqual([...pageFiles.keys()].sort(), written, `${label}: the files`);
  for (const [name, bytes] of pageFiles) {
    const theirs = path.join(folder, ...name.split('/'));
    if (name.endsWith('.png')) {
      const mine = path.join(work, 'compared.png');
      fs.writeFileSync(mine, bytes);
      assert.deepEqual(pillow(mine), pillow(theirs), `${label}: ${name}'s pixels`);
    } else if (name.endsWith('list.txt')) {
      const list = fs.readFileSync(theirs, 'latin1').replace(/^Resource:.*$/m, `Resource:${name.split('/')[0]}`);
      assert.equal(bytes.toString('latin1'), list, `${label}: ${name}`);
    } else {
      assert.ok(bytes.equals(fs.readFileSync(theirs)), `${label}: ${name} has noxatool's bytes`);
    }
  }
}

// The canvas beside the PNG at `url`: colour where the PNG is opaque,
// clearness where the key made the page's pixel transparent.
function compareCanvas(page, url, { keyColour = null } = {}) {
  return page.evaluate(async (url, keyColour) => {
    const blob = await (await fetch(url)).blob();
    const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    reference.drawImage(bitmap, 0, 0);
    const canvas = document.querySelector('#frame-canvas');
    if (canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
      return { wrong: 1, first: `drawn ${canvas.width}x${canvas.height}, exported ${bitmap.width}x${bitmap.height}` };
    }
    const r = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let wrong = 0, keyed = 0, first = null;
    for (let i = 0; i < r.length; i += 4) {
      const isKey = keyColour && r[i] === keyColour[0] && r[i + 1] === keyColour[1] && r[i + 2] === keyColour[2];
      const good = isKey ? d[i + 3] === 0 : d[i] === r[i] && d[i + 1] === r[i + 1] && d[i + 2] === r[i + 2] && d[i + 3] === 255;
      if (isKey) keyed++;
      if (!good && wrong++ === 0) {
        first = `pixel ${(i / 4) % bitmap.width},${Math.floor(i / 4 / bitmap.width)}: exported ${[...r.slice(i, i + 4)]}, drawn ${[...d.slice(i, i + 4)]}`;
      }
    }
    return { wrong, keyed, first };
  }, url, keyColour);
}

async function expectFrameLike(page, url, label, options) {
  const outcome = await compareCanvas(page, url, options);
  assert.equal(outcome.wrong, 0, `${label}: ${outcome.wrong} pixels differ from noxatool's PNG, first ${outcome.first}`);
  return outcome;
}

async function chooseFiles(page, files) {
  const input = await page.$('#file-input');
  await input.uploadFile(...files);
}

// A drop through the browser's own input, as from a file manager.
async function dropFiles(page, files) {
  const session = await page.createCDPSession();
  const box = await (await page.$('#view')).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, ...at, data });
  await session.detach();
}

async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// The page answers at once: a key still steps frames or the zoom.
async function expectResponsive(page, label) {
  const started = Date.now();
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  assert.ok(Date.now() - started < deadline, `${label}: the page answers`);
}

// ---- The checks, in order, on one page.

const { checks, check } = checkList();

check('every sample opened through the file chooser shows noxatool\'s frames; Space steps them', async (t) => {
  await chooseFiles(t.page, sampleNames.map((n) => path.join(samples, n)));
  for (const [f, name] of sampleNames.entries()) {
    const references = t.references[name];
    if (f > 0) await press(t.page, 'PageDown');
    for (const [index, url] of references.entries()) {
      if (index > 0) await press(t.page, 'Space');
      await waitStatus(t.page, t.status(name, index));
      await expectFrameLike(t.page, url, `${name} frame ${index}`);
    }
    assert.equal(await t.page.$eval('#file-choice', (e) => e.selectedOptions[0].text), name, 'the file list follows');
  }
  await press(t.page, 'PageDown');  // after the last file comes the first
  await waitStatus(t.page, 'Num:1 / 8 X:64 Y:64');
});

check('End, Home, the arrows, Go to frame and the overview change the frame on show', async (t) => {
  const ball = t.references['ball.tgp'];
  await press(t.page, 'End');
  await waitStatus(t.page, 'Num:8 / 8 X:64 Y:64');
  await expectFrameLike(t.page, ball[7], 'End');
  await press(t.page, 'Home');
  await waitStatus(t.page, 'Num:7 / 8 X:64 Y:64');
  await press(t.page, 'ArrowRight', 'ArrowRight');
  await waitStatus(t.page, 'Num:1 / 8 X:64 Y:64');
  await press(t.page, 'ArrowLeft');
  await waitStatus(t.page, 'Num:8 / 8 X:64 Y:64');
  await t.page.$eval('#goto-number', (e) => { e.value = ''; });
  await t.page.type('#goto-number', '5');
  await press(t.page, 'Enter');
  await waitStatus(t.page, 'Num:6 / 8 X:64 Y:64');
  await expectFrameLike(t.page, ball[5], 'Go to frame 5');
  // A number the set lacks loads nothing and says so.
  await t.page.$eval('#goto-number', (e) => { e.value = '8'; });
  await t.page.click('#goto-form button[type="submit"]');
  await t.page.waitForFunction(() => [...document.querySelectorAll('#messages li')].some((l) => l.textContent.includes('no frame 8')),
    { timeout: deadline });
  assert.equal(await statusText(t.page), 'Num:6 / 8 X:64 Y:64');

  await t.page.focus('#view');
  await press(t.page, 'F9');
  await t.page.waitForFunction(() => document.querySelectorAll('#overview .thumb canvas').length === 8 &&
    [...document.querySelectorAll('#overview .thumb canvas')].every((c) => c.width > 0), { timeout: deadline });
  await t.page.click('#overview .thumb[data-frame="2"]');
  await waitStatus(t.page, 'Num:3 / 8 X:64 Y:64');
  await expectFrameLike(t.page, ball[2], 'the overview\'s frame 2');
  assert.ok(!(await t.page.$$eval('#messages li', (all) => all.some((l) => l.textContent.includes('no frame 8')))),
    'the refused step\'s line goes once a frame is shown');
  await t.page.focus('#overview .thumb[data-frame="4"]');
  await press(t.page, 'Enter');
  await waitStatus(t.page, 'Num:5 / 8 X:64 Y:64');
  assert.equal(await t.page.$eval('#overview .thumb[aria-current="true"]', (e) => e.dataset.frame), '4', 'the overview marks the frame on show');
});

check('each file chooser\'s button opens it from the keyboard (Enter, Space)', async (t) => {
  const { page } = t;
  const shownTab = await page.$eval('[aria-selected="true"]', (e) => e.id);
  for (const [tab, id, key] of [['edit', 'edit-replace', 'Enter'], ['edit', 'edit-insert', 'Space'], ['pack', 'pack-input', 'Enter']]) {
    await page.click(`#tab-${tab}`);
    // The chooser opens from a click on its input, which is kept from
    // opening one here.
    await page.$eval(`#${id}`, (input) => {
      window.chooserOpened = null;
      input.addEventListener('click', (event) => {
        event.preventDefault();
        window.chooserOpened = input.id;
      }, { once: true });
      document.querySelector(`[data-chooses="${input.id}"]`).focus();
    });
    await page.keyboard.press(key);
    await page.waitForFunction((want) => window.chooserOpened === want, { timeout: deadline }, id);
  }
  await page.click(`#${shownTab}`);
  await page.focus('#view');
});

check('P plays at the rate [ and ] set, and stops', async (t) => {
  await t.page.focus('#view');
  await press(t.page, ']');
  assert.equal(await t.page.$eval('#play-rate', (e) => e.textContent), '15 fps');
  await press(t.page, '[', '[');
  assert.equal(await t.page.$eval('#play-rate', (e) => e.textContent), '10 fps');
  await press(t.page, ']');
  const before = await statusText(t.page);
  await press(t.page, 'p');
  assert.equal(await t.page.$eval('#play-text', (e) => e.textContent), 'Playing at 12 frames per second');
  // Two frames after the one on show, whichever it was.
  const seen = new Set([before]);
  while (seen.size < 3) {
    await t.page.waitForFunction((shown) => !shown.includes(document.querySelector('#status-line').textContent),
      { timeout: deadline, polling: 10 }, [...seen]);
    seen.add(await statusText(t.page));
  }
  await press(t.page, 'p');
  assert.equal(await t.page.$eval('#play-button', (e) => e.getAttribute('aria-pressed')), 'false');
  assert.equal(await t.page.$eval('#play-text', (e) => e.textContent), '');
});

check('the zoom keys size the frame with sharp pixels; the status text hides', async (t) => {
  const shown = () => t.page.$eval('#frame-canvas', (c) => [c.getBoundingClientRect().width, c.getBoundingClientRect().height]);
  await press(t.page, '3');
  assert.deepEqual(await shown(), [192, 192], 'zoom 3: 64 x 64 at 3 x');
  await press(t.page, '8');
  assert.deepEqual(await shown(), [512, 512], 'zoom 8');
  await press(t.page, '0');
  assert.deepEqual(await shown(), [96, 96], 'automatic: one half larger at 64 pixels');
  await press(t.page, 'f');
  const [width, height] = await t.page.$eval('#view-scroll', (e) => [e.clientWidth, e.clientHeight]);
  const fit = Math.trunc(64 * Math.min(width / 64, height / 64));
  assert.ok(fit > 64, `the view (${width} x ${height}) is larger than the frame`);
  assert.deepEqual(await shown(), [fit, fit], 'fit: as large as the view holds');
  assert.equal(await t.page.$eval('#frame-canvas', (c) => getComputedStyle(c).imageRendering), 'pixelated');
  await press(t.page, '1');
  assert.deepEqual(await shown(), [64, 64], 'zoom 1');

  assert.equal(await t.page.$eval('#status-line', (e) => e.checkVisibility()), true);
  await t.page.click('#status-shown');
  assert.equal(await t.page.$eval('#status-line', (e) => e.checkVisibility()), false, 'the status text hides');
  await t.page.click('#status-shown');
  assert.equal(await t.page.$eval('#status-line', (e) => e.checkVisibility()), true, 'and shows again');
});

check('T shows the key colour as transparent over the chosen background', async (t) => {
  await chooseFiles(t.page, [t.keyed]);
  await waitStatus(t.page, t.status('keyed.tbf', 0));
  await t.page.select('#backdrop-choice', 'checkerboard');
  await t.page.focus('#view');
  await press(t.page, '8', 't');
  await t.page.waitForFunction(() => {
    const c = document.querySelector('#frame-canvas');
    return c.width > 0 && c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some((v, i) => i % 4 === 3 && v === 0);
  }, { timeout: deadline });
  const keyed = await expectFrameLike(t.page, t.references['keyed.tbf'][0], 'the key clear', { keyColour: [255, 0, 255] });
  assert.equal(keyed.keyed, 64, 'the left half is the key');
  await t.page.screenshot({ path: path.join(work, 'key-transparent.png') });
  await press(t.page, 't');
  await t.page.waitForFunction(() => {
    const c = document.querySelector('#frame-canvas');
    return c.getContext('2d').getImageData(0, 0, c.width, c.height).data.every((v, i) => i % 4 !== 3 || v === 255);
  }, { timeout: deadline });
  await expectFrameLike(t.page, t.references['keyed.tbf'][0], 'the key shown again');
  await t.page.select('#backdrop-choice', 'black');
  await t.page.focus('#view');
  await press(t.page, '1');
});

check('an 8-bit set shows its palette, and the information noxatool info gives', async (t) => {
  await chooseFiles(t.page, [path.join(samples, 'gem.taf'), path.join(samples, 'sunset.tbf')]);
  await waitStatus(t.page, t.status('gem.taf', 0));
  await t.page.waitForSelector('#palette-box:not([hidden])', { timeout: deadline });
  const swatches = await t.page.$eval('#palette-canvas', (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const side = canvas.width / 16;
    return Array.from({ length: 256 }, (_, i) => {
      const x = (i % 16) * side + side / 2, y = Math.floor(i / 16) * side + side / 2;
      const at = 4 * (y * canvas.width + x);
      return [data[at], data[at + 1], data[at + 2]];
    });
  });
  assert.deepEqual(swatches, t.palettes['gem.taf'], 'each swatch is the palette entry of noxatool\'s indexed PNG');
  const text = await t.page.$eval('#information-text', (e) => e.textContent);
  const info = t.infos['gem.taf'];
  for (const line of ['File: gem.taf', `TAF, VIDEO 19 (${info.colour}), 5 frames`, 'Frame: 0 of 5 (counted from 0)',
    `Size: ${info.frames[0].width} x ${info.frames[0].height}`, `Pixels: ${info.colour}, ${info.frames[0].coding} (pakFlag ${info.frames[0].pakFlag})`,
    'Problems: none']) {
    assert.ok(text.split('\n').includes(line), `the information holds "${line}":\n${text}`);
  }
  await press(t.page, 'PageDown');
  await t.page.waitForSelector('#palette-box[hidden]', { timeout: deadline });
});

check('a drop opens the files dropped, and the picture files of a folder dropped', async (t) => {
  // A folder holding a picture, another in a folder below, and a text file.
  const folder = path.join(work, 'dropped');
  fs.mkdirSync(path.join(folder, 'below'), { recursive: true });
  fs.copyFileSync(path.join(samples, 'gem.taf'), path.join(folder, 'gem.taf'));
  fs.copyFileSync(path.join(samples, 'ball.tgp'), path.join(folder, 'below', 'ball.tgp'));
  fs.writeFileSync(path.join(folder, 'notes.txt'), 'not a picture');
  await dropFiles(t.page, [folder, path.join(samples, 'flames.taf')]);
  await waitStatus(t.page, t.status('ball.tgp', 0));
  assert.deepEqual(await t.page.$$eval('#file-choice option', (all) => all.map((o) => o.text)),
    ['ball.tgp', 'flames.taf', 'gem.taf'], 'the drop is the new list, in natural order');
  await expectFrameLike(t.page, t.references['ball.tgp'][0], 'the dropped ball.tgp');
  await press(t.page, 'PageDown');
  await waitStatus(t.page, t.status('flames.taf', 0));
  await expectFrameLike(t.page, t.references['flames.taf'][0], 'the dropped flames.taf');
  // A VIDEO 16 TAF's unused palette is one run of zeros: said in a few words.
  const folded = '12-779 (file offset 12): 768 bytes of 00';
  await t.page.waitForFunction((words) => document.querySelector('#information-text').textContent.includes(words),
    { timeout: deadline }, folded);
});

check('each damaged or hostile file gives its line, and the next file still shows', async (t) => {
  const files = [...t.hostile.map((h) => h.file), path.join(samples, 'sunset.tbf')];
  await chooseFiles(t.page, files);
  const order = await t.page.$$eval('#file-choice option', (options) => options.map((o) => o.text));
  for (const [place, name] of order.entries()) {
    if (place > 0) await press(t.page, 'PageDown');
    const row = t.hostile.find((h) => h.name === name);
    if (!row) {
      await waitStatus(t.page, t.status(name, 0));
      await expectFrameLike(t.page, t.references[name][0], `${name} after the hostile files`);
      continue;
    }
    if (row.line !== null) await t.page.waitForFunction((name, words) =>
      document.querySelector('#file-choice').selectedOptions[0]?.text === name &&
      [...document.querySelectorAll('#messages li')].some((l) => l.textContent.startsWith(`${name}:`) && l.textContent.includes(words)),
    { timeout: deadline, polling: 50 }, name, row.line).catch(async (error) => {
      throw new Error(`${name}: no line with "${row.line}" (${error.message}); lines: ${JSON.stringify(await fileLines(t.page))}`);
    });
    if (row.status !== null) await waitStatus(t.page, row.status);
    await expectResponsive(t.page, name);
    await press(t.page, 'Space', 'End', '2');
    await expectResponsive(t.page, name);
  }
});

check('a set of 32,767 frames: the last frame, and an overview that makes only the cells in sight', async (t) => {
  await chooseFiles(t.page, [t.hostile.find((h) => h.name === 'loop.taf').file]);
  await waitStatus(t.page, 'Num:1 / 32767 X:64 Y:64');
  await press(t.page, 'End');
  await waitStatus(t.page, 'Num:32767 / 32767 X:64 Y:64');
  await t.page.click('#tab-overview');
  const pictured = (index) => t.page.waitForFunction((index) =>
    document.querySelector(`#overview .thumb[data-frame="${index}"] canvas`)?.width > 0, { timeout: deadline }, index);
  await pictured(32766);
  const cells = await t.page.$$eval('#overview .thumb', (all) => all.length);
  assert.ok(cells > 0 && cells < 400, `${cells} cells for 32,767 frames`);
  await t.page.$eval('#overview', (e) => { e.scrollTop = 0; });
  await pictured(0);
  await t.page.click('#tab-information');
});

check('the exports download and equal noxatool\'s', async (t) => {
  const ball = path.join(samples, 'ball.tgp');
  await chooseFiles(t.page, [ball]);
  await waitStatus(t.page, 'Num:1 / 8 X:64 Y:64');
  await t.page.focus('#view');
  await press(t.page, 'Space', 'Space');
  await waitStatus(t.page, 'Num:3 / 8 X:64 Y:64');
  await t.page.click('#tab-export');

  const made = path.join(work, 'noxatool');
  // The frame on show as PNG.
  await t.page.click('[data-export="framePng"]');
  const png = await t.downloaded('ball-2.png');
  assert.ok(fs.readFileSync(png).equals(fs.readFileSync(path.join(work, 'reference', 'ball.tgp', 'ball', '02.png'))),
    'the frame PNG is noxatool\'s, byte for byte');

  // Every frame with the list file, in one ZIP.
  await t.page.click('[data-export="framesZip"]');
  // Named, and foldered, so as to unpack beside ball.tgp.
  const entries = unzip(fs.readFileSync(await t.downloaded('ball-tgp.zip')));
  const references = path.join(work, 'reference');
  // The list names the file as the page knows it: by its name alone.
  const list = fs.readFileSync(path.join(references, 'ball.tgp', 'list.txt'), 'latin1').replace(/^Resource:.*$/m, 'Resource:ball.tgp');
  assert.equal(entries.get('ball-tgp/list.txt')?.toString('latin1'), list, 'the list file is noxatool\'s');
  // The record of where the frames came from, for pack: noxatool's bytes.
  assert.ok(entries.get('ball-tgp/list.source.json')?.equals(fs.readFileSync(path.join(references, 'ball.tgp', 'list.source.json'))),
    'the list\'s record is noxatool\'s');
  assert.equal(entries.size, 10, `the list, its record and 8 frames: ${[...entries.keys()]}`);
  for (const [name, bytes] of entries) {
    if (name.endsWith('list.txt') || name.endsWith('list.source.json')) continue;
    assert.ok(bytes.equals(fs.readFileSync(path.join(references, 'ball.tgp', ...name.split('/').slice(1)))), `${name} in the ZIP: noxatool's bytes`);
  }

  // The sheet and its map, in one ZIP.
  await t.page.select('#sheet-json-format', 'aseprite');
  // Frames per second in noxatool's range, which the page takes from the module.
  await t.page.$eval('#sheet-fps', (e) => { e.value = '61'; });
  await t.page.click('[data-export="sheet"]');
  await t.page.waitForFunction(() => [...document.querySelectorAll('#messages li')].some((l) => l.textContent.includes('FPS takes a whole number from 1 to 60')),
    { timeout: deadline });
  assert.equal(await t.page.$eval('#sheet-fps', (e) => e.max), '60', 'the field has noxatool\'s range');
  await t.page.$eval('#sheet-fps', (e) => { e.value = '10'; });
  // Tags as noxatool's --tag takes them, NAME=FROM-TO or NAME=N; anything else is named in its words.
  await t.page.type('#sheet-tag', 'spin');
  await t.page.click('[data-export="sheet"]');
  await t.page.waitForFunction(() => [...document.querySelectorAll('#messages li')].some((l) => l.textContent.includes('the animation spin: give NAME=FROM-TO')),
    { timeout: deadline });
  await t.page.type('#sheet-tag', '=0-3');
  await t.page.click('[data-export="sheet"]');
  const sheetZip = unzip(fs.readFileSync(await t.downloaded('ball-tgp-sheet-png.zip')));
  assert.deepEqual([...sheetZip.keys()].sort(), ['ball.json', 'ball.png']);
  mustRun(noxatool, ['sheet', ball, '-o', path.join(made, 'ball.png'), '--json-format', 'aseprite', '--fps', '10', '--tag', 'spin=0-3']);
  assert.deepEqual(sheetZip.get('ball.json'), fs.readFileSync(path.join(made, 'ball.json')), 'the map is noxatool\'s');
  const sheetPng = path.join(work, 'page-sheet.png');
  fs.writeFileSync(sheetPng, sheetZip.get('ball.png'));
  assert.ok(fs.readFileSync(sheetPng).equals(fs.readFileSync(path.join(made, 'ball.png'))), 'the sheet is noxatool\'s, byte for byte');
  await resetFields(t.page);

  // An animated GIF at 10 frames per second, played 3 times.
  await t.page.select('#anim-format', 'gif');
  await t.page.$eval('#anim-fps', (e) => { e.value = '10'; });
  await t.page.$eval('#anim-loop', (e) => { e.value = '3'; });
  await t.page.click('[data-export="anim"]');
  const gif = await t.downloaded('ball-anim.gif');
  mustRun(noxatool, ['anim', ball, '-o', path.join(made, 'ball.gif'), '--fps', '10', '--loop', '3']);
  const page = pillow(gif), tool = pillow(path.join(made, 'ball.gif'));
  assert.equal(page.frames.length, 8);
  assert.deepEqual(page, tool, 'the GIF plays as noxatool\'s: frames, durations, loop');
});

check('a long export shows its progress and stops on Cancel; the page goes on', async (t) => {
  await chooseFiles(t.page, [t.hostile.find((h) => h.name === 'loop.taf').file]);
  await waitStatus(t.page, 'Num:1 / 32767 X:64 Y:64');
  await t.page.select('#anim-format', 'gif');
  await t.page.click('[data-export="anim"]');
  await t.page.waitForFunction(() => /^\d+ \/ 32767$/.test(document.querySelector('#export-count').textContent),
    { timeout: deadline, polling: 20 });
  await t.page.click('#export-cancel');
  await t.page.waitForSelector('#export-progress[hidden]', { timeout: deadline });
  assert.ok((await fileLines(t.page)).includes('Export cancelled'), 'the page says the export was cancelled');
  await t.page.focus('#view');
  await press(t.page, 'Space');
  await waitStatus(t.page, 'Num:2 / 32767 X:64 Y:64');
  // The next export runs as usual.
  await chooseFiles(t.page, [path.join(samples, 'sunset.tbf')]);
  await waitStatus(t.page, t.status('sunset.tbf', 0));
  await t.page.click('[data-export="framePng"]');
  assert.deepEqual(pillow(await t.downloaded('sunset-0.png')), pillow(path.join(work, 'reference', 'sunset.tbf', 'sunset', '00.png')));
});

check('at 1366 x 768 and on a phone a split sheet is one download, noxatool\'s files, and a long export keeps its progress and Cancel in view', async (t) => {
  const ball = path.join(samples, 'ball.tgp');
  const expected = path.join(work, 'noxatool', 'split');
  mustRun(noxatool, ['sheet', ball, '-o', path.join(expected, 'ball.webp'), '--max-size', '128']);
  assert.ok(fs.readdirSync(expected).length > 4, 'a sheet of several parts');
  for (const [width, height] of [[1366, 768], [390, 844]]) {
    const size = `${width} x ${height}`;
    await t.page.setViewport({ width, height });
    await chooseFiles(t.page, [ball]);
    await waitStatus(t.page, 'Num:1 / 8 X:64 Y:64');
    await t.page.click('#tab-export');
    await setFields(t.page, { 'sheet-image': 'webp', 'sheet-max-size': '128' });
    const zip = await downloadOf(t, 'ball-tgp-sheet-webp.zip', () => t.page.click('[data-export="sheet"]'));
    expectSameFiles(unzip(zip), expected, size);

    await chooseFiles(t.page, [t.hostile.find((h) => h.name === 'loop.taf').file]);
    await waitStatus(t.page, 'Num:1 / 32767 X:64 Y:64');
    await t.page.click('[data-export="anim"]');
    await t.page.waitForFunction(() => /^\d+ \/ 32767$/.test(document.querySelector('#export-count').textContent),
      { timeout: deadline, polling: 20 });
    // Within the window, and not under anything else.
    const seen = await t.page.evaluate(() => Object.fromEntries(['#export-bar', '#export-cancel'].map((selector) => {
      const element = document.querySelector(selector), box = element.getBoundingClientRect();
      const inside = box.width > 0 && box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
      const onTop = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2) === element;
      return [selector, inside && onTop];
    })));
    assert.deepEqual(seen, { '#export-bar': true, '#export-cancel': true }, `${size}: in view while the export runs`);
    await t.page.click('#export-cancel');
    await t.page.waitForSelector('#export-progress[hidden]', { timeout: deadline });
  }
  await t.page.setViewport({ width: 1280, height: 800 });
});

// Each export with options set in its fields, beside noxatool run with the
// same options: the files, and the warnings in noxatool's words. `tool` is
// noxatool's command line before -o; `out` the name it writes (a folder
// for export); `warns` that noxatool warns of something.
const optionCases = [
  { file: 'ball.tgp', fields: { 'export-format': 'tga', 'export-frames': '1-3', 'export-name-width': '3' }, button: 'framesZip',
    download: 'ball-tgp-tga.zip', tool: ['export', '--format', 'tga', '--frames', '1-3', '--name-width', '3', '-q'], out: '' },
  { file: 'keyed.tbf', fields: { 'export-colour': 'magenta', 'export-name-width': '2' }, button: 'framesZip',
    download: 'keyed-tbf.zip', tool: ['export', '--format', 'png', '--transparent', 'magenta', '--name-width', '2', '-q'], out: '' },
  { file: 'ball.tgp', fields: { 'sheet-image': 'webp', 'sheet-columns': '3', 'sheet-padding': '2', 'sheet-frames': '0-5',
    'sheet-json-format': 'hash', 'sheet-name-width': '3', 'sheet-fps': '20', 'sheet-tag': 'a=0-1', 'export-colour': '#ff0000' },
  button: 'sheet', download: 'ball-tgp-sheet-webp.zip',
  tool: ['sheet', '--columns', '3', '--padding', '2', '--frames', '0-5', '--json-format', 'hash', '--name-width', '3',
    '--fps', '20', '--tag', 'a=0-1', '--transparent', '#ff0000'], out: 'ball.webp' },
  { file: 'ball.tgp', fields: { 'anim-format': 'webp', 'anim-scale': '2', 'anim-frames': '2-6', 'anim-fps': '20', 'anim-loop': '2' },
    button: 'anim', download: 'ball-anim.webp', tool: ['anim', '--scale', '2', '--frames', '2-6', '--fps', '20', '--loop', '2'],
    out: 'ball-anim.webp' },
  { file: 'gem.taf', fields: { 'anim-frames': '1-3', 'anim-scale': '3', 'anim-dither': true }, button: 'anim',
    download: 'gem-anim.gif', tool: ['anim', '--frames', '1-3', '--scale', '3', '--dither'], out: 'gem-anim.gif' },
  { file: 'gem.taf', fields: { 'export-palette-kind': '.act' }, button: 'palette', download: 'gem.act',
    tool: ['export', '--palette'], out: 'gem.act' },
  // What noxatool warns of, said by the page.
  { file: 'cut.tgp', fields: {}, button: 'sheet', download: 'cut-tgp-sheet-png.zip', tool: ['sheet'], out: 'cut.png', warns: true },
  { file: 'ball.tgp', fields: { 'sheet-columns': '8', 'sheet-padding': '600' }, button: 'sheet', download: 'ball-tgp-sheet-png.zip',
    tool: ['sheet', '--columns', '8', '--padding', '600'], out: 'ball.png', warns: true },
  { file: 'cut.tgp', fields: {}, button: 'anim', download: 'cut-anim.gif', tool: ['anim'], out: 'cut-anim.gif', warns: true },
  { file: 'cut.tgp', fields: { 'export-format': 'tga', 'export-frames': '0-2,20' }, button: 'framesZip', download: 'cut-tgp-tga.zip',
    tool: ['export', '--frames', '0-2,20', '-q'], out: '', warns: true },
  { file: 'ball.tgp', fields: { 'export-frames': '0-2,20' }, button: 'framesZip', download: 'ball-tgp.zip',
    tool: ['export', '--format', 'png', '--frames', '0-2,20', '-q'], out: '', warns: true },
];

// What noxatool's warnings say of its options, as the page says it of its
// fields (named as the window's Export dialog names them).
const inFieldWords = [
  [/: --frames names /, ': Frames names '],
  [/: the sheet is (\d+ x \d+), more than (\d+) pixels on a side, which many graphics cards cannot load; --max-size \d+ splits it$/,
    ': The sheet will be $1, more than $2 pixels on a side, which many graphics cards cannot load; set Largest side to $2 to split it.'],
];

check('each set of options gives noxatool\'s files, and noxatool\'s warnings, naming the page\'s fields', async (t) => {
  const inputs = path.join(work, 'option-inputs');
  fs.mkdirSync(inputs, { recursive: true });
  for (const name of ['ball.tgp', 'gem.taf']) fs.copyFileSync(path.join(samples, name), path.join(inputs, name));
  for (const name of ['keyed.tbf', 'cut.tgp']) fs.copyFileSync(path.join(work, 'fixtures', name), path.join(inputs, name));
  await t.page.click('#tab-export');
  for (const [place, c] of optionCases.entries()) {
    const label = `case ${place} (${c.file}, ${c.tool.join(' ')})`;
    const out = path.join(work, 'options', String(place));
    fs.mkdirSync(out, { recursive: true });
    // --palette takes its file; the others -o.
    const target = c.out ? path.join(out, c.out) : out;
    const args = c.tool.at(-1) === '--palette' ? [...c.tool, target, c.file] : [...c.tool, '-o', target, c.file];
    const done = runTool(noxatool, args, { cwd: inputs });
    const toolWarnings = done.stderr.split('\n').filter(Boolean).map((line) =>
      inFieldWords.reduce((said, [option, field]) => said.replace(option, field), line.replace(/^noxatool: /, '')));

    await chooseFiles(t.page, [path.join(inputs, c.file)]);
    await t.page.waitForFunction((name) => document.querySelector('#file-choice').selectedOptions[0]?.text === name &&
      document.querySelector(`[data-export="framesZip"]:not([disabled])`), { timeout: deadline }, c.file);
    await setFields(t.page, c.fields);
    const bytes = await downloadOf(t, c.download, () => t.page.click(`[data-export="${c.button}"]`));
    const pageFiles = c.download.endsWith('.zip') ? unzip(bytes) : new Map([[c.out, bytes]]);
    if (c.button === 'framesZip') {
      // The ZIP's top folder is named apart from the file, so as to unpack beside it.
      for (const [name, entry] of [...pageFiles]) {
        pageFiles.delete(name);
        pageFiles.set(name.replace(/^[^/]+\//, `${c.file}/`), entry);
      }
    }
    expectSameFiles(pageFiles, out, label);
    const pageWarnings = await t.page.$$eval('#export-results li.warn', (all) => all.map((l) => l.textContent));
    assert.equal(toolWarnings.length > 0, Boolean(c.warns), `${label}: noxatool warns: ${toolWarnings}`);
    assert.deepEqual(pageWarnings, toolWarnings, `${label}: the warnings`);
  }
  assert.ok((await t.page.$$eval('#messages li.warn', (all) => all.map((l) => l.textContent))).some((l) => l.includes('Frames names 20')),
    'the bottom line says the last warning');
  assert.equal(await t.page.$eval('#export-colour', (input) => input.placeholder), '#ff00ff, 255,0,255 or magenta',
    'the colour field suggests the colours noxatool\'s refusal names');
  await resetFields(t.page);
});

check('a damaged file\'s line points to every problem, which Information lists', async (t) => {
  const cut = t.hostile.find((h) => h.name === 'cut.tgp');
  await chooseFiles(t.page, [cut.file]);
  await waitStatus(t.page, cut.status);
  // The file's problems, then each frame's, as noxatool info --json gives them.
  const info = JSON.parse(runTool(noxatool, ['info', '--json', cut.file]).stdout)[0];
  const damaged = [...info.problems, ...info.frames.flatMap((f, i) => (f.problems ?? []).map((p) => `frame ${i}: ${p}`))];
  assert.ok(damaged.length > 1, `several problems: ${damaged}`);
  const line = (await fileLines(t.page)).find((l) => l.startsWith('cut.tgp: '));
  assert.equal(line, `cut.tgp: ${damaged[0]} (and ${damaged.length - 1} more: see Information)`);
  await t.page.click('#tab-information');
  assert.equal(await t.page.$eval('#problems-text', (e) => e.textContent), damaged.join('\n'), 'Information lists them all');
  assert.ok(await t.page.$eval('#problems-box', (e) => e.checkVisibility()), 'and shows the list');
});

check('the About names the licences, shipped beside the page', async (t) => {
  await t.page.click('[data-command="showAbout"]');
  const links = await t.page.$$eval('#about a', (all) => all.map((a) => a.href));
  assert.ok(links.length >= 5, `licence links: ${links}`);
  const text = await t.page.$eval('#about', (e) => e.textContent);
  for (const words of ['GNU General Public License', 'libwebp', 'giflib', 'libimagequant', 'Emscripten', 'source']) {
    assert.ok(text.includes(words), `the About names ${words}`);
  }
  const statuses = await t.page.evaluate((links) => Promise.all(links.map(async (l) => [l, (await fetch(l)).status])), links);
  for (const [link, status] of statuses) assert.equal(status, 200, `${link} is in the folder`);
  await press(t.page, 'Escape');
});

check('with its server stopped, the page opens again and shows a file', async (t) => {
  await t.page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
  await t.stopServer();
  await t.page.reload();
  await t.page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
  await chooseFiles(t.page, [path.join(samples, 'sunset.tbf')]);
  await waitStatus(t.page, t.status('sunset.tbf', 0));
  const drawn = await t.page.$eval('#frame-canvas', (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data));
  assert.deepEqual(Buffer.from(drawn), t.sunsetPixels, 'the frame drawn offline is noxatool\'s');
});

// ---- Setting up, running, reporting.

function prepare() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(path.join(work, 'downloads'), { recursive: true });
  const { keyed, hostile } = writeFixtures(path.join(work, 'fixtures'), samples);
  const references = {}, infos = {}, palettes = {};
  for (const file of [...sampleNames.map((name) => path.join(samples, name)), keyed]) {
    const name = path.basename(file);
    references[name] = exportReferences(file);
    infos[name] = JSON.parse(mustRun(noxatool, ['info', '--json', file]))[0];
  }
  // The palette of noxatool's indexed PNG (its PLTE chunk).
  const indexed = fs.readFileSync(path.join(work, 'reference', 'gem.taf', 'gem', '00.png'));
  const plte = indexed.indexOf('PLTE');
  const entries = indexed.readUInt32BE(plte - 4) / 3;
  palettes['gem.taf'] = Array.from({ length: 256 }, (_, i) =>
    i < entries ? [...indexed.subarray(plte + 4 + 3 * i, plte + 7 + 3 * i)] : [0, 0, 0]);
  // The status line as the viewer draws it: frames counted from 1, of the
  // count the file stores (a TBF stores none).
  const status = (name, index) => {
    const info = infos[name], frame = info.frames[index];
    return `Num:${index + 1} / ${info.container === 'TBF' ? 0 : info.frameCount} X:${frame.width} Y:${frame.height}`;
  };
  return { references, infos, palettes, keyed, hostile, status };
}

async function main() {
  requireSite(site, ['index.html', 'sw.js', 'core/client.js']);
  const t = prepare();
  const downloads = path.join(work, 'downloads');
  const { server, origin } = await startServer({ '/work/': work, '/': site });
  t.stopServer = () => stopServer(server);
  const browser = await launchChromium();
  const log = [];
  let failed = 0;
  const started = Date.now();
  try {
    const { page, left, seen } = await openPage(browser, origin, log);
    t.page = page;
    await page.setViewport({ width: 1280, height: 800 });
    t.downloads = downloads;
    t.downloaded = await allowDownloads(page, downloads, deadline);
    t.linkBytes = async (name) => Buffer.from(await page.$eval(`#export-results a[download="${name}"]`,
      async (a) => Array.from(new Uint8Array(await (await fetch(a.href)).arrayBuffer()))));

    console.log(`${await browser.version()} at ${origin}`);
    await page.goto(`${origin}/`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
    console.log(`page ready in ${Date.now() - started} ms`);
    // The reference for the offline check, read while the server answers.
    t.sunsetPixels = Buffer.from(await page.evaluate(async (url) => {
      const bitmap = await createImageBitmap(await (await fetch(url)).blob(), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
    }, t.references['sunset.tbf'][0]));

    failed += await runChecks(checks, t, { work, log });
    failed += checkNothingLeft(left, () => {
      assert.ok(seen.some((u) => u.endsWith('/core/noxa_core.wasm')), 'the watch on requests saw the worker\'s own');
      return ` (${seen.length} requests)`;
    });
  } finally {
    await browser.close();
    if (server.listening) server.close();
  }
  report(checks.length + 1, failed, started);
}

runMain(main);
