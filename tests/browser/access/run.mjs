// The page as anyone reaches it, in Debian's Chromium: axe-core (pinned by
// the lock file) finds no violation of any impact on the empty page, with
// sets open and on each tab; on a phone's screen Undo, Redo and Save stay in
// reach without scrolling; and files chosen or dropped before the page is
// ready open once it is, none dropped.
//   node run.mjs SAMPLES_DIR SITE_DIR WORK_DIR

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import {
  checkList, checkNothingLeft, freshFolder, launchChromium, openPage, report, requireSite, runChecks, runMain, startServer,
} from '../lib.mjs';

const [samples, site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const deadline = 60000;  // generous: a busy machine, a cold worker
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const tabs = ['information', 'overview', 'export', 'edit', 'pack'];

const waitFor = (page, body, ...args) => page.waitForFunction(body, { timeout: deadline, polling: 50 }, ...args);
const waitStatus = (page, text) => waitFor(page, (want) => document.querySelector('#status-line').textContent === want, text);

// axe-core's violations on the page as it stands, each as one line.
async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
    .map((v) => `${v.impact} ${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
  return found;
}

async function expectNoViolations(page, state) {
  const found = await violations(page);
  assert.deepEqual(found, [], `${state}: ${found.join('; ')}`);
}

async function openSamples(page, names) {
  await (await page.$('#file-input')).uploadFile(...names.map((name) => path.join(samples, name)));
}

const { checks, check } = checkList();

check('axe-core finds nothing on the empty page, nor with sets open on each tab, in the dark scheme and the light', async (t) => {
  const { page } = t;
  await expectNoViolations(page, 'the empty page');
  await openSamples(page, ['ball.tgp', 'gem.taf']);
  await waitStatus(page, 'Num:1 / 8 X:64 Y:64');
  await page.keyboard.press('PageDown');
  await waitStatus(page, 'Num:1 / 5 X:96 Y:96');
  for (const tab of tabs) {
    await page.click(`#tab-${tab}`);
    if (tab === 'overview') await page.waitForSelector('.thumb[data-frame="4"]', { timeout: deadline });
    await expectNoViolations(page, `gem.taf, the ${tab} tab`);
  }
  // A 16-bit set, frames selected, and the About box.
  await page.focus('#view');
  await page.keyboard.press('PageUp');
  await waitStatus(page, 'Num:1 / 8 X:64 Y:64');
  await page.click('#tab-overview');
  await page.waitForSelector('.thumb[data-frame="7"]', { timeout: deadline });
  await page.click('.thumb[data-frame="2"]');
  await page.keyboard.down('Shift');
  await page.click('.thumb[data-frame="4"]');
  await page.keyboard.up('Shift');
  await expectNoViolations(page, 'ball.tgp, frames selected in the overview');
  await page.click('#tab-edit');
  await expectNoViolations(page, 'ball.tgp, the edit tab');
  await page.click('[data-command="showAbout"]');
  await expectNoViolations(page, 'the About box');
  await page.keyboard.press('Escape');
  // The light scheme's colours too: the suite runs in the dark one.
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  for (const tab of tabs) {
    await page.click(`#tab-${tab}`);
    await expectNoViolations(page, `the light scheme, ball.tgp, the ${tab} tab`);
  }
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
});

check('on a phone, Undo, Redo and Save are in reach wherever the Edit panel is scrolled, and axe-core finds nothing on each tab', async (t) => {
  const { page } = t;
  // A phone's viewport loads the page again.
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
  await openSamples(page, ['ball.tgp', 'gem.taf']);
  await waitStatus(page, 'Num:1 / 8 X:64 Y:64');
  await page.click('#tab-edit');
  for (const scrolled of [0, 100000]) {
    await page.$eval('#panel-edit', (panel, top) => { panel.scrollTop = top; }, scrolled);
    const places = await page.evaluate(() => ['edit-undo', 'edit-redo', 'edit-save'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      const panel = document.getElementById('panel-edit').getBoundingClientRect();
      const atCentre = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return { id, box: [box.left, box.top, box.right, box.bottom], panel: [panel.top, panel.bottom], reached: atCentre?.id === id };
    }));
    const scrolls = await page.evaluate(() => document.scrollingElement.scrollHeight - innerHeight);
    assert.ok(scrolls <= 0, `the page itself does not scroll (${scrolls} px more)`);
    for (const place of places) {
      assert.ok(place.box[0] >= 0 && place.box[2] <= 390 && place.box[1] >= 0 && place.box[3] <= 844,
        `${place.id} on the screen, scrolled to ${scrolled}: ${place.box}`);
      assert.ok(place.reached, `${place.id} is what a tap on it reaches, scrolled to ${scrolled}`);
    }
  }
  await expectNoViolations(page, 'the phone\'s Edit tab');
  // Each tab on the phone's narrow side, with the 8-bit set's palette,
  // which makes the Information tab scroll.
  await page.focus('#view');
  await page.keyboard.press('PageDown');
  await waitStatus(page, 'Num:1 / 5 X:96 Y:96');
  for (const tab of tabs) {
    await page.click(`#tab-${tab}`);
    if (tab === 'overview') await page.waitForSelector('.thumb[data-frame="4"]', { timeout: deadline });
    await expectNoViolations(page, `the phone, gem.taf, the ${tab} tab`);
  }
  await page.setViewport({ width: 1366, height: 768 });
});

// Each in a fresh context, with the page's modules held back until the
// files are given: the page is on screen, its choosers and its view, and
// nothing of it listens yet but the plain script in its head.
check('files chosen or dropped before the page is ready open once it is', async (t) => {
  for (const how of ['chosen', 'dropped']) {
    const context = await t.browser.createBrowserContext();
    try {
      const { page } = await openPage(context, t.origin, t.log);
      await page.setViewport({ width: 1366, height: 768 });
      // Only that request is held: the core's worker fetches its own.
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      const fetching = await page.createCDPSession();
      fetching.on('Fetch.requestPaused', async ({ requestId }) => {
        await held;
        await fetching.send('Fetch.continueRequest', { requestId });
      });
      await fetching.send('Fetch.enable', { patterns: [{ urlPattern: '*/app/main.js' }] });
      const going = page.goto(`${t.origin}/`);
      await page.waitForSelector('#view', { timeout: deadline });
      assert.notEqual(await page.$eval('body', (b) => b.dataset.ready), 'true', 'the page is not ready yet');
      if (how === 'chosen') {
        await (await page.$('#file-input')).uploadFile(path.join(samples, 'gem.taf'), path.join(samples, 'ball.tgp'));
      } else {
        const session = await page.createCDPSession();
        const box = await (await page.$('#view')).boundingBox();
        const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
        const data = { items: [], files: [path.join(samples, 'gem.taf'), path.join(samples, 'ball.tgp')], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, ...at, data });
        await session.detach();
      }
      assert.equal(await page.evaluate(() => window.noxaEarly.taken), false, `${how}: given before the page's modules listened`);
      release();
      await going;
      await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
      await waitStatus(page, 'Num:1 / 8 X:64 Y:64');
      const names = await page.$$eval('#file-choice option', (all) => all.map((o) => o.textContent));
      assert.deepEqual(names, ['ball.tgp', 'gem.taf'], `${how}: both files`);
      assert.equal(await page.title(), 'ball.tgp - Noxa', `${how}: the page was not replaced by the file`);
    } finally {
      await context.close();
    }
  }
});

async function main() {
  requireSite(site, ['index.html', 'app/early_files.js', 'core/client.js']);
  freshFolder(work);
  const { server, origin } = await startServer({ '/': site });
  const browser = await launchChromium();
  const log = [];
  let failed = 0;
  const started = Date.now();
  try {
    const { page, left } = await openPage(browser, origin, log);
    await page.setViewport({ width: 1366, height: 768 });
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    console.log(`${await browser.version()} at ${origin}`);
    await page.goto(`${origin}/`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
    const t = { page, browser, origin, log };
    failed += await runChecks(checks, t, { work, log });
    failed += checkNothingLeft(left);
  } finally {
    await browser.close();
    server.close();
  }
  report(checks.length + 1, failed, started);
}

runMain(main);
