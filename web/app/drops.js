// Files dropped on the page, never navigated to. A drop is taken at once
// (its items are gone once its event ends) and read after: a dropped
// folder gives the files of the names wanted, from every level, each with
// its path from the folder dropped ("gem-taf/gem/00.png").

export const frameSetName = /\.(tbf|tgp|taf)$/i;

// What a drop event gives, taken while it lasts: { target, files, entries,
// handles } (the file system handles a save writes back through, where
// the browser gives them; null where it does not).
export function takeDrop(event) {
  const items = [...event.dataTransfer.items];
  return {
    target: event.target,
    files: [...event.dataTransfer.files],
    entries: items.map((item) => item.webkitGetAsEntry?.() ?? null),
    handles: items.map((item) => (item.kind === 'file' && item.getAsFileSystemHandle
      ? item.getAsFileSystemHandle().catch(() => null) : null)),
  };
}

// [{ file, path }] under `entry`, files of folders by `wanted` names.
function entryFiles(entry, wanted) {
  const path = entry.fullPath.replace(/^\/+/, '');
  if (entry.isFile) return new Promise((resolve) => entry.file((file) => resolve([{ file, path }]), () => resolve([])));
  if (!entry.isDirectory) return Promise.resolve([]);
  const reader = entry.createReader();
  return new Promise((resolve) => {
    const found = [];
    // A folder's entries come a batch at a time until an empty one.
    const next = () => reader.readEntries(async (entries) => {
      if (entries.length === 0) return resolve(found);
      entries.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      for (const child of entries) {
        if (child.isDirectory || wanted.test(child.name)) found.push(...await entryFiles(child, wanted));
      }
      next();
    }, () => resolve(found));
    next();
  });
}

// The files of a drop taken by takeDrop, in the order given, folders
// opened: { files: [{ file, path }], handles }.
export async function filesOfDrop(drop, wanted = frameSetName) {
  const handles = await Promise.all(drop.handles);
  if (drop.entries.length === 0 || drop.entries.some((entry) => entry === null)) {
    return { files: drop.files.map((file) => ({ file, path: file.name })), handles };
  }
  const lists = await Promise.all(drop.entries.map((entry) => entryFiles(entry, wanted)));
  return { files: lists.flat(), handles };
}

// Hands each drop of files on `target` to `take(drop)`, and while files
// are dragged over it tells `over(event)` where they are (null once they
// leave or fall).
export function listenForDrops(target, { over, take }) {
  const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');
  target.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    over(event);
  });
  target.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) over(null);
  });
  target.addEventListener('drop', (event) => {
    over(null);
    if (!carriesFiles(event)) return;
    event.preventDefault();
    take(takeDrop(event));
  });
}
