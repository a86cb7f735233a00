// What every browser test of Noxa shares: a static server of our own on
// 127.0.0.1 and Debian's Chromium, headless, that reaches nothing else.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const chromiumPath = '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.mjs': 'text/javascript', '.json': 'application/json',
  '.png': 'image/png', '.webp': 'image/webp', '.wasm': 'application/wasm', '.map': 'application/json',
  '.txt': 'text/plain', '.webmanifest': 'application/manifest+json',
};

// Serves each URL prefix from its folder; nothing outside them.
export async function startServer(roots) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const pathname = decodeURIComponent(url.pathname);
    const prefix = Object.keys(roots).sort((a, b) => b.length - a.length).find((p) => pathname.startsWith(p));
    const root = prefix === undefined ? null : path.resolve(roots[prefix]);
    let file = root && path.resolve(root, '.' + pathname.slice(prefix.length - 1));
    // A folder is its index.html, as static hosts serve it.
    if (file && pathname.endsWith('/') && fs.existsSync(path.join(file, 'index.html'))) file = path.join(file, 'index.html');
    if (!file || (file !== root && !file.startsWith(root + path.sep)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// `pipe`: the DevTools protocol over a pipe rather than a port, as the app's
// checks drive the browser-wide commands (installing, launching files).
export async function launchChromium({ pipe = false } = {}) {
  const args = [
    '--headless',
    '--enable-unsafe-swiftshader',  // WebGL through SwiftShader: there is no GPU
    '--disable-background-networking',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--no-first-run',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // headless: false keeps puppeteer from adding its own headless flag.
  return puppeteer.launch({ executablePath: chromiumPath, headless: false, args, pipe, protocolTimeout: 600000 });
}

// A page whose every request to anywhere but the origin is written down in
// `left` (the resolver rules already refuse them; intercepting requests
// instead stalls the image loads of PixiJS's workers), with its console and
// errors kept for a report; `seen` has every URL asked for.
export async function openPage(browser, origin, log) {
  const page = await browser.newPage();
  const left = [], seen = [];
  page.on('request', (request) => {
    const url = request.url();
    seen.push(url);
    if (!(url.startsWith(origin + '/') || url.startsWith('data:') || url.startsWith('blob:'))) left.push(url);
  });
  page.on('console', (message) => log.push(`console ${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
  return { page, left, seen };
}

// Closes the server and every connection the page holds open, as a server
// that goes away does; resolves once it is closed.
export const stopServer = (server) => new Promise((resolve) => {
  server.closeAllConnections();
  server.close(resolve);
});

// Stops the run when the page's folder lacks a file the suite drives.
export function requireSite(site, needed) {
  for (const file of needed) {
    if (!fs.existsSync(path.join(site, file))) throw new Error(`${site} has no ${file}: build it with ./scripts/web.sh --build-only`);
  }
}

// The work folder, emptied.
export function freshFolder(folder) {
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
}

// Lets `page` download into `folder`; returns a wait for a download by its
// name that gives the file's path once it is whole.
export async function allowDownloads(page, folder, deadline) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  return async (name) => {
    const file = path.join(folder, name);
    const begun = Date.now();
    while (!fs.existsSync(file) || fs.existsSync(`${file}.crdownload`)) {
      if (Date.now() - begun > deadline) throw new Error(`${name} was not downloaded; the folder holds ${fs.readdirSync(folder)}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return file;
  };
}

// A suite's checks, each a name and an async run(t), run in turn by runChecks.
export function checkList() {
  const checks = [];
  return { checks, check: (name, run) => checks.push({ name, run }) };
}

// Runs each check with `t`, printing "ok NAME (N ms)" or "not ok NAME: why".
// `before(t, place)` readies `t` for the check at `place`. A failed check
// leaves a picture of pageOf(t) in WORK/failed-PLACE.png and the lines
// `log` gathered since the last failure. Returns how many failed.
export async function runChecks(checks, t, { work, log, before = () => {}, pageOf = (t) => t.page }) {
  let failed = 0;
  for (const [place, { name, run }] of checks.entries()) {
    const begun = Date.now();
    try {
      await before(t, place);
      await run(t);
      console.log(`ok ${name} (${Date.now() - begun} ms)`);
    } catch (error) {
      failed++;
      console.log(`not ok ${name}: ${error.message}`);
      const page = pageOf(t);
      // A tab not in front draws nothing to take; a stuck page must not hold the run.
      await page.bringToFront().catch(() => {});
      await Promise.race([page.screenshot({ path: path.join(work, `failed-${place}.png`) }).catch(() => {}),
        new Promise((resolve) => setTimeout(resolve, 10000))]);
      for (const line of log.splice(0)) console.log(`  ${line}`);
    }
  }
  return failed;
}

// The last check of a suite: no request went anywhere but our server.
// `more()` asserts what else the suite watched and gives words for the ok
// line. Returns 1 when it failed, else 0.
export function checkNothingLeft(left, more = () => '') {
  try {
    assert.deepEqual(left, [], 'no request left 127.0.0.1');
    console.log(`ok the page asked for nothing outside its origin${more()}`);
    return 0;
  } catch (error) {
    console.log(`not ok ${error.message}`);
    return 1;
  }
}

// The tally line; the process fails when a check did.
export function report(count, failed, started) {
  console.log(`${count - failed} passed, ${failed} failed, in ${Math.round((Date.now() - started) / 1000)} s`);
  process.exitCode = failed > 0 ? 1 : 0;
}

// Runs a suite's or a bench's main; an error thrown out of it fails the process.
export function runMain(main) {
  main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
  });
}

// The CRC-32 of ZIP and PNG.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
export function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A program of ours (noxatool) run to its end; its exit, output and errors.
export function runTool(program, args, { cwd } = {}) {
  const done = spawnSync(program, args, { cwd, encoding: 'utf8', maxBuffer: 1 << 28 });
  if (done.error) throw done.error;
  return done;
}

// The same, when anything but success stops the run.
export function mustRunTool(program, args, options) {
  const done = runTool(program, args, options);
  if (done.status !== 0) throw new Error(`${path.basename(program)} ${args.join(' ')} exited ${done.status}: ${done.stderr}`);
  return done;
}

// An unfiltered 8-bit PNG of `channels` 3 (RGB) or 4 (RGBA) whose pixels
// are pixelAt(x, y).
export function png(width, height, channels, pixelAt) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4), crc = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, channels === 4 ? 6 : 2, 0, 0, 0], 8);
  const stride = 1 + channels * width;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) rows.set(pixelAt(x, y), y * stride + 1 + channels * x);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// The entries of a ZIP file by name, stored or deflated.
export function unzip(bytes) {
  const end = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  assert.ok(end >= 0, 'the ZIP has its end record');
  const count = bytes.readUInt16LE(end + 10);
  let at = bytes.readUInt32LE(end + 16);
  const entries = new Map();
  for (let i = 0; i < count; ++i) {
    assert.equal(bytes.readUInt32LE(at), 0x02014b50, 'a central directory entry');
    const method = bytes.readUInt16LE(at + 10), size = bytes.readUInt32LE(at + 20);
    const nameLength = bytes.readUInt16LE(at + 28), extra = bytes.readUInt16LE(at + 30), comment = bytes.readUInt16LE(at + 32);
    const local = bytes.readUInt32LE(at + 42);
    const name = bytes.subarray(at + 46, at + 46 + nameLength).toString('utf8');
    const start = local + 30 + bytes.readUInt16LE(local + 26) + bytes.readUInt16LE(local + 28);
    const stored = bytes.subarray(start, start + size);
    entries.set(name, method === 0 ? stored : zlib.inflateRawSync(stored));
    at += 46 + nameLength + extra + comment;
  }
  return entries;
}
