// Keeps the page's own files so that, after one visit, the page opens and
// works without a network. scripts/web-site.sh writes the version and the list
// of files below for each build: a new build is a new cache, and the old
// cache goes once the new worker takes over.
const version = 'unbuilt';
const files = ['./', 'index.html'];

const cacheName = `noxa-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('noxa-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page asks for this when the user chooses to reload into a newer build.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = (await cache.match(request, { ignoreSearch: true })) ??
      (request.mode === 'navigate' ? await cache.match('./') : undefined);
    return kept ?? fetch(request);
  })());
});
