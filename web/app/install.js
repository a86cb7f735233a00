// The page installed as an app: the system hands it the files a user
// double-clicks or opens with it (the manifest's file handlers) through the
// launch queue, into the window already open (its launch handler).

// The file behind `handle`, carrying the handle, so that a later save can
// write back to the same file; nothing when the file cannot be read (gone,
// or refused).
export async function fileOfHandle(handle) {
  try {
    const file = await handle.getFile();
    Object.defineProperty(file, 'handle', { value: handle, enumerable: true });
    return file;
  } catch {
    return null;
  }
}

// Hands each launch's files to `open` as one list, in the order given, and
// the name of each that cannot be read to `unread`. A launch without files
// (the app started from its icon) opens nothing.
export function openLaunchedFiles(open, unread) {
  if (!('launchQueue' in window)) return;
  window.launchQueue.setConsumer(async (launch) => {
    const handles = (launch.files ?? []).filter((handle) => handle.kind === 'file');
    if (handles.length === 0) return;
    const files = await Promise.all(handles.map(fileOfHandle));
    if (files.some(Boolean)) open(files.filter(Boolean));
    // After the opening, which clears the line of the file before.
    handles.forEach((handle, at) => files[at] || unread(handle.name));
  });
}
