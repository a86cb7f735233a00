// A helper of the pack: a worker of its own, started by the worker that
// packs (worker.js), that reads a share of the pictures (their files, then
// their pixels, through the same module) while that worker reads the rest,
// and hands them back as bytes the module takes in one call.
//   request  { id, names, blobs, code }  pictures (.png, .tga, .webp), their
//                                    names, and how to code them (see pack_helper.js)
//   answers  { id, bytes }           see read_pictures.h
//            { id, failed: true }    a file could not be read, or memory was
//                                    short: the pack reads these itself, and
//                                    says what is wrong
//            { ready: true } once the module is loaded; { broken: true } if it cannot be
'use strict';

importScripts('noxa_core.js');

let core = null;

// Copies `bytes` into the module's memory for `use(at)`, and lets it go after.
function withCopy(bytes, use) {
  const at = core._malloc(Math.max(1, bytes.byteLength));
  if (!at) return null;
  try {
    core.HEAPU8.set(bytes, at);
    return use(at);
  } finally {
    core._free(at);
  }
}

function readPictures(names, blobs, joined, code) {
  const sizes = new Uint8Array(new Uint32Array(blobs.map((blob) => blob.size)).buffer);
  const lines = new TextEncoder().encode(`${names.map((name) => name.replace(/\n/g, ' ')).join('\n')}\0`);
  return withCopy(joined, (at) => withCopy(sizes, (sizesAt) => withCopy(lines, (namesAt) => {
    const done = core._noxa_read_pictures(at, sizesAt, blobs.length, namesAt, code ? 1 : 0, code?.coding ?? 0, code?.transparent ?? -1);
    const size = core._noxa_bytes_size();
    const bytes = done ? core.HEAPU8.slice(core._noxa_bytes(), core._noxa_bytes() + size) : null;
    core._noxa_forget_answer();
    return bytes;
  })));
}

self.onmessage = async ({ data: { id, names, blobs, code } }) => {
  let bytes = null;
  try {
    const joined = new Uint8Array(await new Blob(blobs).arrayBuffer());
    if (joined.length === blobs.reduce((sum, blob) => sum + blob.size, 0)) bytes = readPictures(names, blobs, joined, code);
  } catch {
    bytes = null;
  }
  if (bytes) self.postMessage({ id, bytes }, [bytes.buffer]);
  else self.postMessage({ id, failed: true });
};

NoxaCoreModule().then((module) => {
  core = module;
  self.postMessage({ ready: true });
}, () => self.postMessage({ broken: true }));
