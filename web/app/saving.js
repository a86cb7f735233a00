// Where a changed frame set is saved: back into the file it was opened from
// where the browser lets the page write that file (a file chosen through
// the browser's picker, dropped with its handle, or given at a launch:
// the File System Access API), else a download under the file's own name.
// The page says which before it does it.

const handles = new WeakMap();  // File -> the FileSystemFileHandle it was read from

const pictureTypes = [{
  description: 'TBF, TGP and TAF files',
  accept: { 'application/octet-stream': ['.tbf', '.tgp', '.taf'] },
}];

// Whether this browser gives the page handles to write files through.
export const writesInPlace = typeof globalThis.showOpenFilePicker === 'function';
export const savesAs = typeof globalThis.showSaveFilePicker === 'function';

// `file` was read through `handle`: a save writes it back there.
export function rememberHandle(file, handle) {
  if (file && handle && handle.kind === 'file') handles.set(file, handle);
}

export function handleOf(file) {
  return (file && handles.get(file)) ?? null;
}

// Files with their handles, each read now, for File objects the page opens.
export async function filesOfHandles(list) {
  const files = [];
  for (const handle of list) {
    if (!handle || handle.kind !== 'file') continue;
    const file = await handle.getFile();
    rememberHandle(file, handle);
    files.push(file);
  }
  return files;
}

// The files the user picks with the browser's picker, each with its handle;
// [] when cancelled.
export async function pickFiles() {
  try {
    return await filesOfHandles(await globalThis.showOpenFilePicker({ multiple: true, types: pictureTypes }));
  } catch (error) {
    if (error?.name === 'AbortError') return [];
    throw error;
  }
}

// What Save will do with `file`, said before it is done.
export function saveWayText(file) {
  if (!file) return '';
  return handleOf(file)
    ? `Save writes ${file.name} in place.`
    : `Save downloads ${file.name}: this page cannot write the file it was opened from.`;
}

// Writes `bytes` whole through `handle`. The browser keeps what is written
// apart from the file until close(), so a write that fails or is stopped
// part-way leaves the file as it was. `waiting()` is told when the browser
// asks the user's leave first, which may wait long.
export async function writeWhole(handle, bytes, { waiting = () => {} } = {}) {
  if (handle.queryPermission && (await handle.queryPermission({ mode: 'readwrite' })) !== 'granted') {
    waiting();
    if ((await handle.requestPermission({ mode: 'readwrite' })) !== 'granted') {
      throw new Error(`${handle.name}: the browser did not let the page write it; nothing was written`);
    }
  }
  const writable = await handle.createWritable();
  try {
    await writable.write(bytes);
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
  await writable.close();
}

export function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = Object.assign(document.createElement('a'), { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// What stands at `handle` now: the file, or null when it is gone.
async function fileNow(handle) {
  try {
    return await handle.getFile();
  } catch (error) {
    if (error?.name === 'NotFoundError') return null;
    throw error;
  }
}

// Saves `bytes` as `file`: in place, or as a download. Resolves the line
// that says what was done, and the file as it now is (read again through
// its handle: the one read before no longer reads once the file changed);
// { file: null } when the user declined. In place, the file must be the
// one read (its size and time of change): one another program changed
// or deleted since is replaced only when `replaceChanged()` or
// `replaceDeleted()` resolves true. `waiting()`: see writeWhole.
export async function saveFile(file, bytes, { replaceChanged = async () => false, replaceDeleted = async () => false,
                                              waiting } = {}) {
  const handle = handleOf(file);
  if (!handle) {
    download(file.name, bytes);
    return { line: `${file.name}: downloaded`, file };
  }
  const now = await fileNow(handle);
  const changed = now !== null && (now.size !== file.size || now.lastModified !== file.lastModified);
  if ((now === null && !(await replaceDeleted())) || (changed && !(await replaceChanged()))) return { line: '', file: null };
  await writeWhole(handle, bytes, { waiting });
  const saved = await handle.getFile();
  rememberHandle(saved, handle);
  return { line: `${file.name}: saved`, file: saved };
}

// Saves `bytes` under a name the user picks; resolves the file now open
// under that name (its handle remembered), or null when cancelled.
export async function saveFileAs(file, bytes, { waiting } = {}) {
  let handle;
  try {
    handle = await globalThis.showSaveFilePicker({ suggestedName: file.name, types: pictureTypes });
  } catch (error) {
    if (error?.name === 'AbortError') return null;
    throw error;
  }
  await writeWhole(handle, bytes, { waiting });
  // As read back: a later save in place checks the file against it.
  const saved = await handle.getFile().catch(() => new File([bytes], handle.name, { lastModified: Date.now() }));
  rememberHandle(saved, handle);
  return saved;
}
