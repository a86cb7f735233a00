// The page as an installed app in Debian's Chromium, driven through the
// DevTools protocol as the system drives an installed app: installed from
// its manifest, then files "double-clicked" (launched into the app), with
// the server up and with it stopped. The site is served from a folder, as a
// host that keeps other things beside it would.
//   node run.mjs SAMPLES_DIR SITE_DIR WORK_DIR

import assert from 'node:assert/strict';
import path from 'node:path';
import {
  checkList, checkNothingLeft, freshFolder, launchChromium, openPage, report, requireSite, runChecks, runMain, startServer, stopServer,
} from '../lib.mjs';

const [samples, site, work] = process.argv.slice(2).map((p) => path.resolve(p));
const deadline = 60000;  // generous: a busy machine, a cold worker
const folder = '/tools/noxa/';

const statusOf = (page) => page.$eval('#status-line', (e) => e.textContent);
const fileChoice = (page) => page.$$eval('#file-choice option', (all) => all.map((o) => o.text));
const waitFileChoice = (page, names) => page.waitForFunction(
  (want) => JSON.stringify([...document.querySelectorAll('#file-choice option')].map((o) => o.text)) === want,
  { timeout: deadline, polling: 50 }, JSON.stringify(names));
const waitStatusStarting = (page, start) => page.waitForFunction(
  (want) => document.querySelector('#status-line').textContent.startsWith(want), { timeout: deadline, polling: 50 }, start);

// The app's windows: pages at the site's folder. Installing turns the tab it
// was installed from into the app's window.
const appTargets = (browser) => browser.targets().filter((target) => target.type() === 'page' && target.url().includes(folder));

// Launches `files` into the app as the system does for a double-click and
// returns the app's page once its document is ready: the window already
// open (the launch handler sends the files there) or a new one.
async function launch(t, files) {
  const { targetIds } = await t.browserSession.send('PWA.launchFilesInApp', { manifestId: t.manifestId, files });
  assert.equal(targetIds.length, 1, `one window for the launch, not ${targetIds.length}`);
  const target = await t.browser.waitForTarget((candidate) => appTargets(t.browser).includes(candidate), { timeout: deadline });
  const page = await target.asPage();
  if (!t.watched.has(page)) {
    t.watched.add(page);
    page.on('console', (message) => t.log.push(`app console ${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => t.log.push(`app page error: ${error.message}`));
  }
  await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
  return page;
}

const { checks, check } = checkList();

check('Chromium finds the page installable from its manifest, with its own file types', async (t) => {
  const session = await t.page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'nothing stands in the way of installing');
  const { url, errors, data } = await session.send('Page.getAppManifest');
  assert.equal(url, `${t.origin}${folder}manifest.webmanifest`);
  assert.deepEqual(errors, [], 'the manifest parses without a complaint');
  const manifest = JSON.parse(data);
  const { appId } = await session.send('Page.getAppId');
  assert.equal(appId, t.manifestId, 'the app is known by its id, whatever folder holds it');
  assert.equal(new URL(manifest.scope, url).href, `${t.origin}${folder}`);
  const types = manifest.file_handlers.flatMap((handler) => Object.entries(handler.accept));
  assert.deepEqual(Object.fromEntries(types), {
    'image/x-noxa-tbf': ['.tbf'], 'image/x-noxa-tgp': ['.tgp'], 'image/x-noxa-taf': ['.taf'],
  }, 'the desktop\'s MIME types, each with its extension, and no catch-all type');
  // Every icon is a PNG of the size it claims.
  for (const icon of manifest.icons) {
    const size = await t.page.evaluate(async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      return `${bitmap.width}x${bitmap.height}`;
    }, new URL(icon.src, url).href);
    assert.equal(size, icon.sizes, `${icon.src} is ${icon.sizes}`);
  }
  await session.detach();
});

check('installed, a launch of several files opens them as a list in one window', async (t) => {
  const session = await t.page.createCDPSession();
  await session.send('PWA.install', { manifestId: t.manifestId });
  await session.detach();
  const app = await launch(t, [path.join(samples, 'sunset.tbf'), path.join(samples, 'ball.tgp')]);
  assert.equal(appTargets(t.browser).length, 1, 'one window of the app');
  await waitFileChoice(app, ['ball.tgp', 'sunset.tbf']);
  await waitStatusStarting(app, 'Num:1 / ');
  assert.equal(await app.title(), 'ball.tgp - Noxa', 'the first file in natural order is on show');
  t.app = app;
});

check('a second launch comes into the open window, its files the new list', async (t) => {
  const app = await launch(t, [path.join(samples, 'gem.taf')]);
  assert.equal(app, t.app, 'the window already open took the files');
  assert.equal(appTargets(t.browser).length, 1, 'no window was added');
  await waitFileChoice(app, ['gem.taf']);
  await app.waitForFunction(() => document.title === 'gem.taf - Noxa', { timeout: deadline });
});

check('a launched file is saved back in place, as the Edit panel says', async (t) => {
  await t.app.click('#tab-edit');
  await t.app.waitForFunction(() => document.querySelector('#save-way').textContent === 'Save writes gem.taf in place.',
    { timeout: deadline, polling: 50 });
});

check('a launched file that cannot be read gets a line, and the others open', async (t) => {
  const app = await launch(t, [path.join(work, 'gone.tgp'), path.join(samples, 'sunset.tbf')]);
  await waitFileChoice(app, ['sunset.tbf']);
  await app.waitForFunction(() => [...document.querySelectorAll('#messages li.bad')].some((li) => li.textContent === 'gone.tgp: cannot be read'),
    { timeout: deadline, polling: 50 });
});

check('a file opened through its handle carries the handle, for writing back to it', async (t) => {
  // A handle of the origin's private file system stands in for a launched
  // file's: the same kind of handle, with no prompt to answer.
  const seen = await t.app.evaluate(async () => {
    const { fileOfHandle } = await import('./app/install.js');
    const folder = await navigator.storage.getDirectory();
    const handle = await folder.getFileHandle('kept.tgp', { create: true });
    const writable = await handle.createWritable();
    await writable.write(new Uint8Array([0x4e, 0x47, 0x53, 0]));
    await writable.close();
    const file = await fileOfHandle(handle);
    const gone = await folder.getFileHandle('gone.tgp', { create: true });
    await folder.removeEntry('gone.tgp');
    return { same: file.handle === handle, name: file.name, size: file.size, gone: await fileOfHandle(gone) };
  });
  assert.deepEqual(seen, { same: true, name: 'kept.tgp', size: 4, gone: null });
});

check('installed and with the server stopped, a launch opens a new window and shows the file', async (t) => {
  await t.app.evaluate(() => navigator.serviceWorker.ready.then(() => null));
  await t.app.close();
  await t.stopServer();
  assert.equal(appTargets(t.browser).length, 0, 'no window of the app is open');
  const app = await launch(t, [path.join(samples, 'flames.taf'), path.join(samples, 'sunset.tbf')]);
  await waitFileChoice(app, ['flames.taf', 'sunset.tbf']);
  await waitStatusStarting(app, 'Num:1 / ');
  assert.equal(await app.title(), 'flames.taf - Noxa');
  assert.deepEqual(await fileChoice(app), ['flames.taf', 'sunset.tbf']);
  // The manifest and its icons are kept too, so the app keeps its name and icon.
  const kept = await app.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const icons = await Promise.all(manifest.icons.map(async (icon) => (await fetch(icon.src)).status));
    return { name: manifest.name, icons };
  });
  assert.deepEqual(kept, { name: 'Noxa', icons: [200, 200] });
});

async function main() {
  requireSite(site, ['manifest.webmanifest']);
  freshFolder(work);
  const { server, origin } = await startServer({ [folder]: site });
  const browser = await launchChromium({ pipe: true });
  const log = [];
  const t = {
    browser, log, origin, watched: new WeakSet(), manifestId: `${origin}/noxa`,
    stopServer: () => stopServer(server),
  };
  let failed = 0;
  const started = Date.now();
  try {
    const { page, left } = await openPage(browser, origin, log);
    t.page = page;
    t.browserSession = await browser.target().createCDPSession();
    console.log(`${await browser.version()} at ${origin}${folder}`);
    await page.goto(`${origin}${folder}`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: deadline });
    // The service worker has kept the site before anything is installed.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
    failed += await runChecks(checks, t, { work, log, pageOf: (t) => t.app ?? t.page });
    failed += checkNothingLeft(left);
  } finally {
    await browser.close();
    if (server.listening) server.close();
  }
  report(checks.length + 1, failed, started);
}

runMain(main);
