// What every browser test of Noxa shares: a static server of our own on
// 127.0.0.1 and Debian's Chromium, headless, that reaches nothing else.

import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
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
