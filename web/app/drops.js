// Files dropped on the page are opened, never navigated to. A dropped
// folder gives its picture files, by their extensions, from every level.

const pictureName = /\.(tbf|tgp|taf)$/i;

function entryFiles(entry) {
  if (entry.isFile) return new Promise((resolve) => entry.file((file) => resolve([file]), () => resolve([])));
  if (!entry.isDirectory) return Promise.resolve([]);
  const reader = entry.createReader();
  return new Promise((resolve) => {
    const found = [];
    // A folder's entries come a batch at a time until an empty one.
    const next = () => reader.readEntries(async (entries) => {
      if (entries.length === 0) return resolve(found);
      for (const child of entries) {
        if (child.isDirectory || pictureName.test(child.name)) found.push(...await entryFiles(child));
      }
      next();
    }, () => resolve(found));
    next();
  });
}

// The files of a drop, in the order given, folders opened.
export async function filesDropped(transfer) {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry?.() ?? null);
  if (entries.length === 0 || entries.some((entry) => entry === null)) return [...transfer.files];
  const lists = await Promise.all(entries.map(entryFiles));
  return lists.flat();
}

// Shows `zone` while files are dragged over `target`, and hands a drop's
// files to `open(files, handles)`, with the file system handles of the
// items dropped where the browser gives them (null where it does not).
export function openOnDrop(target, zone, open) {
  const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');
  target.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    zone.hidden = false;
  });
  target.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) zone.hidden = true;
  });
  target.addEventListener('drop', async (event) => {
    zone.hidden = true;
    if (!carriesFiles(event)) return;
    event.preventDefault();
    // The handles a save writes back through: asked for before anything is
    // awaited, since the drop's items are gone after.
    const handles = [...event.dataTransfer.items].map((item) =>
      (item.kind === 'file' && item.getAsFileSystemHandle ? item.getAsFileSystemHandle().catch(() => null) : null));
    const files = await filesDropped(event.dataTransfer);
    open(files, await Promise.all(handles));
  });
}
