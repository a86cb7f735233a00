// Files chosen or dropped before the page's modules listen are kept here,
// in the order given, for main.js to open once it does: a plain script,
// run as the page's head is read, so that nothing chosen is lost and no
// file dropped early opens in the page's place. A chooser's button opens
// its chooser from here too, so that it works from the first paint.
'use strict';
(() => {
  const early = {
    taken: false,  // main.js listens now: nothing more is kept
    chosen: [],    // [{ id, files }]: files chosen, by the chooser's id
    drops: [],     // [{ target, files, entries, handles }]: drops, as main.js takes them
  };
  self.noxaEarly = early;

  document.addEventListener('click', (event) => {
    const button = event.target instanceof Element ? event.target.closest('[data-chooses]') : null;
    if (button && !button.disabled) document.getElementById(button.dataset.chooses)?.click();
  });
  document.addEventListener('change', (event) => {
    const input = event.target;
    if (early.taken || !(input instanceof HTMLInputElement) || input.type !== 'file' || input.files.length === 0) return;
    early.chosen.push({ id: input.id, files: [...input.files] });
    input.value = '';
  }, true);
  const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!early.taken && carriesFiles(event)) event.preventDefault();
  });
  document.addEventListener('drop', (event) => {
    if (early.taken || !carriesFiles(event)) return;
    event.preventDefault();
    // What a drop gives is gone once its event ends: taken now.
    const items = [...event.dataTransfer.items];
    early.drops.push({
      target: event.target,
      files: [...event.dataTransfer.files],
      entries: items.map((item) => item.webkitGetAsEntry?.() ?? null),
      handles: items.map((item) => (item.kind === 'file' && item.getAsFileSystemHandle
        ? item.getAsFileSystemHandle().catch(() => null) : null)),
    });
  });
})();
