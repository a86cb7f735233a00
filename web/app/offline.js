// The service worker that keeps the page's files for use without a network.
// A newer build waits until every tab of the page is closed, or until the
// user asks for it here, so that a page never mixes files of two builds.

export function keepForOffline({ note, button }) {
  if (!('serviceWorker' in navigator)) return;
  let asked = false;
  const offer = (worker) => {
    note.hidden = false;
    button.onclick = () => {
      asked = true;
      worker.postMessage('take over');
    };
  };
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (asked) location.reload();
  });
  navigator.serviceWorker.register('sw.js').then((registration) => {
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
      });
    });
  }, () => {
    // No service worker (a page opened from a file, or a private window that
    // refuses them): the page works, only not without its server.
  });
}
