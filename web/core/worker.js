// The page's core at work: loads the WebAssembly module and answers the
// requests client.js sends, one at a time. Every answer carries the request's
// id; pixels and files go back as transferred buffers, never copied twice.
//   request  { id, call, args }
//   answers  { id, ok: true, value } | { id, ok: false, error }
//            { id, progress: [done, total] } during an export
//            { ready: true } once, when the module is loaded
//            { broken: message } when the module failed and cannot go on
'use strict';

importScripts('noxa_core.js', 'pack_helper.js');

let core = null;
let current = 0;  // the id of the request at work, for its progress
let packHelper = null;  // started at the first pack of more than one batch

// A buffer the browser gives is mapped and zeroed as it is first written,
// which for a frame's pixels (1.2 MB at 640 x 480) costs about as much as
// decoding them. So the worker keeps one buffer of the size it last
// answered, made ready while it is idle, and copies the next answer of that
// size (the next frame, most often) into it: frames up to 2048 x 2048.
const spareSizes = { least: 64 << 10, most: 16 << 20 };
let spare = null;
let spareWanted = 0;

function readySpare(size) {
  if (size < spareSizes.least || size > spareSizes.most || spareWanted === size) return;
  spareWanted = size;
  setTimeout(() => {
    if (spareWanted !== size || spare?.byteLength === size) return;
    try {
      spare = new ArrayBuffer(size);
      new Uint8Array(spare).fill(0);
    } catch {
      spare = null;  // no memory to spare: answers make their own
    }
  });
}

// A copy of the module's bytes [at, at + size), given away with the answer.
function copyOut(at, size) {
  const from = core.HEAPU8.subarray(at, at + size);
  let bytes;
  if (spare?.byteLength === size) {
    bytes = new Uint8Array(spare);
    bytes.set(from);
    spare = null;
  } else {
    bytes = from.slice();
  }
  spareWanted = 0;
  readySpare(size);
  return bytes;
}

// The module's answer to the call just made: its text (JSON, or the line
// saying why it failed) and a copy of its bytes, whose memory is then let go.
function answer() {
  const text = core.UTF8ToString(core._noxa_text());
  const size = core._noxa_bytes_size();
  const bytes = size > 0 ? copyOut(core._noxa_bytes(), size) : new Uint8Array(0);
  core._noxa_forget_answer();
  return { text, bytes };
}

class Refused extends Error {}

// Calls the module's function `name`; its answer, or Refused with its line.
function call(name, ...args) {
  const done = core['_noxa_' + name](...args);
  const result = answer();
  if (!done) throw new Refused(result.text);
  return result;
}

function withString(text, use) {
  const size = core.lengthBytesUTF8(text) + 1;
  const at = core._malloc(size);
  if (!at) throw new Refused('not enough memory');
  try {
    core.stringToUTF8(text, at, size);
    return use(at);
  } finally {
    core._free(at);
  }
}

// Runs `use(at, size)` with `bytes` (an ArrayBuffer or typed array) copied
// into the module's memory, which is let go after.
function withBytes(bytes, use) {
  const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const at = core._malloc(Math.max(1, view.byteLength));
  if (!at) throw new Refused('not enough memory');
  try {
    core.HEAPU8.set(view, at);
    return use(at, view.byteLength);
  } finally {
    core._free(at);
  }
}

// Reads a file's bytes at this size at a time, so that the worker never
// holds a second whole copy of a large file beside the module's.
const sliceBytes = 16 << 20;

// `source` (a Blob, an ArrayBuffer or a typed array) in memory the module
// allocated: { at, size }, for a call that takes the memory over. A Blob is
// read here, a slice at a time; `what` says what the memory is for.
function intoMemory(name, source, what) {
  const size = source instanceof Blob ? source.size : source.byteLength;
  const at = core._malloc(Math.max(1, size));
  if (!at) throw new Refused(`${name}: not enough memory to ${what}`);
  try {
    if (!(source instanceof Blob)) {
      core.HEAPU8.set(ArrayBuffer.isView(source) ? new Uint8Array(source.buffer, source.byteOffset, size) : new Uint8Array(source), at);
      return { at, size };
    }
    const reader = new FileReaderSync();
    for (let from = 0; from < size; from += sliceBytes) {
      const part = reader.readAsArrayBuffer(source.slice(from, Math.min(size, from + sliceBytes)));
      if (part.byteLength !== Math.min(sliceBytes, size - from)) throw new Error('the file changed while it was read');
      core.HEAPU8.set(new Uint8Array(part), at + from);
    }
    return { at, size };
  } catch (error) {
    core._free(at);
    throw error instanceof Refused ? error : new Refused(`${name}: cannot be read (${error.message})`);
  }
}

// Files to pack are read this much at a time, many in one read (a read of
// its own for each costs more than a small picture's bytes), and the next
// batch is read while the module decodes this one; a batch is an eighth of
// the files at most, so that the helper has its share of a small pack too.
const batchBytes = 1 << 20;
const batchFiles = 64;

// How many files from `first` on make one read: Blobs together no larger
// than batchBytes, at least the one.
function batchLength(files, first) {
  const most = Math.min(batchFiles, Math.ceil(files.length / 8));
  let end = first, total = 0;
  while (end < files.length && end - first < most && files[end].bytes instanceof Blob &&
         total + files[end].bytes.size <= batchBytes) {
    total += files[end++].bytes.size;
  }
  return Math.max(1, end - first);
}

// The Blobs' bytes one after another, or null when one cannot be read (each
// is then read alone, to say which) or when there is one only.
async function readJoined(blobs) {
  if (blobs.length < 2) return null;
  try {
    const joined = new Uint8Array(await new Blob(blobs).arrayBuffer());
    return joined.length === blobs.reduce((sum, blob) => sum + blob.size, 0) ? joined : null;
  } catch {
    return null;
  }
}

// Runs `use(bytes, sizes, names)` with `pictures` ([{ name, bytes }]) in the
// module's memory: their bytes one after another, their sizes as 32-bit
// numbers, their names one a line.
function withPictures(pictures, use) {
  const joined = new Uint8Array(pictures.reduce((sum, p) => sum + p.bytes.byteLength, 0));
  let offset = 0;
  for (const p of pictures) {
    joined.set(new Uint8Array(p.bytes), offset);
    offset += p.bytes.byteLength;
  }
  const sizes = new Uint8Array(new Uint32Array(pictures.map((p) => p.bytes.byteLength)).buffer);
  const names = pictures.map((p) => p.name.replace(/\n/g, ' ')).join('\n');
  return withBytes(joined, (at) => withBytes(sizes, (sizesAt) => withString(names, (namesAt) => use(at, sizesAt, namesAt))));
}

// The pack's codings as the module numbers them.
const codings = { shortest: 0, raw: 1, rle: 2 };

// The transparent colour as the module takes it: -1 none, -2 the set's key
// colour (`true`), else [r, g, b] as 0xRRGGBB.
function colourCode(transparent) {
  if (Array.isArray(transparent)) return (transparent[0] << 16) | (transparent[1] << 8) | transparent[2];
  return transparent ? -2 : -1;
}

// The model and table an open or a change answers (see noxa_open).
function modelOf(made) {
  const model = JSON.parse(made.text);
  const table = made.bytes;
  const sizesEnd = 8 * model.frameCount;
  const frameSizes = new Int32Array(table.buffer, 0, 2 * model.frameCount);
  const palette = model.paletted ? table.slice(sizesEnd, sizesEnd + 768) : null;
  return { value: { model, frameSizes, palette }, buffers: [table.buffer] };
}

// The files an edit or a palette's trial takes ({ name, bytes }: `picture`,
// `pictures`, `map`, `palette`), their bytes read here where they are Blobs
// (Files chosen on the page, whose thread never waits for them). Answers
// `args` with bytes in memory, and `kept`: those fields again with the
// bytes read (ArrayBuffers, handed back to the page once used, never
// copied), for the page to make the change again from should the file on
// disk change or go.
function readChosen(args) {
  const kept = {};
  const read = (file) => {
    if (!(file?.bytes instanceof Blob)) return file;
    let bytes;
    try {
      bytes = new FileReaderSync().readAsArrayBuffer(file.bytes);
    } catch (error) {
      throw new Refused(`${file.name}: cannot be read (${error.message})`);
    }
    return { name: file.name, bytes };
  };
  const given = { ...args };
  for (const field of ['picture', 'map', 'palette']) {
    if (!(args[field]?.bytes instanceof Blob)) continue;
    kept[field] = given[field] = read(args[field]);
  }
  if (Array.isArray(args.pictures) && args.pictures.some((file) => file.bytes instanceof Blob)) {
    kept.pictures = given.pictures = args.pictures.map(read);
  }
  return { given, kept };
}

// The buffers of what readChosen read, to hand back to the page, each once
// (a buffer given twice is one buffer here too).
function buffersRead(kept) {
  return [...new Set([kept.picture, kept.map, kept.palette, ...(kept.pictures ?? [])]
    .filter((file) => file?.bytes instanceof ArrayBuffer).map((file) => file.bytes))];
}

// The editing operations: each answers what it did (see edit_calls.cpp) and,
// when it changed the set, the set's new model.
// `transparent` ([r, g, b], or none) is what clear pixels become.
const clearCode = (transparent) => (Array.isArray(transparent) ? colourCode(transparent) : -1);
const editOperations = {
  replace: ({ handle, index, picture, nearest, transparent }) => withBytes(picture.bytes, (at, size) =>
    withString(picture.name, (nameAt) =>
      call('edit_replace', handle, index, at, size, nameAt, nearest ? 1 : 0, clearCode(transparent)))),
  insert: ({ handle, before, pictures, nearest, transparent }) => withPictures(pictures, (at, sizesAt, namesAt) =>
    call('edit_insert', handle, before, at, sizesAt, pictures.length, namesAt, nearest ? 1 : 0, clearCode(transparent))),
  fromSheet: ({ handle, map, pictures, resize, nearest, transparent }) => withBytes(map.bytes, (mapAt, mapSize) =>
    withString(map.name, (mapNameAt) => withPictures(pictures, (at, sizesAt, namesAt) =>
      call('edit_from_sheet', handle, mapAt, mapSize, mapNameAt, at, sizesAt, pictures.length, namesAt, resize ? 1 : 0,
        nearest ? 1 : 0, clearCode(transparent))))),
  delete: ({ handle, list }) => withString(list, (at) => call('edit_delete', handle, at)),
  duplicate: ({ handle, list }) => withString(list, (at) => call('edit_duplicate', handle, at)),
  move: ({ handle, text }) => withString(text, (at) => call('edit_move', handle, at)),
  reverse: ({ handle, text }) => withString(text, (at) => call('edit_reverse', handle, at)),
  palette: ({ handle, palette, keepColours, nearest }) => withBytes(palette.bytes, (at, size) =>
    withString(palette.name, (nameAt) => call('edit_palette', handle, at, size, nameAt, keepColours ? 1 : 0, nearest ? 1 : 0))),
  undo: ({ handle }) => call('edit_undo', handle),
  redo: ({ handle }) => call('edit_redo', handle),
  // The set as it stands is the one on disk; or none of its states is.
  saved: ({ handle }) => call('edit_saved', handle, 1),
  noneSaved: ({ handle }) => call('edit_saved', handle, 0),
};

// Frame `index` (held to the set's frames) as the frame call answers it;
// null when it cannot be decoded, which the page then asks about itself.
function shownFrame(handle, frameCount, { index, keyTransparent }) {
  if (frameCount <= 0) return null;
  try {
    return calls.frame({ handle, index: Math.min(Math.max(0, index), frameCount - 1), keyTransparent });
  } catch (error) {
    if (error instanceof Refused) return null;
    throw error;
  }
}

const calls = {
  optionRows() {
    return { value: JSON.parse(call('option_rows').text), buffers: [] };
  },
  colour({ text }) {
    return { value: JSON.parse(withString(text, (at) => call('colour', at)).text).rgb, buffers: [] };
  },
  // `source` is a Blob (the File chosen, never read on the page's thread)
  // or bytes. A File is answered back as `kept`, its bytes held in memory,
  // from which a fresh worker opens it again: the file on disk may have
  // changed since, or be gone.
  open({ name, source }) {
    let kept = null;
    const opened = withString(name, (nameAt) => {
      const { at, size } = intoMemory(name, source, 'open it');
      if (source instanceof File) {
        try {
          kept = new Blob([core.HEAPU8.subarray(at, at + size)]);
        } catch {
          core._free(at);
          throw new Refused(`${name}: not enough memory to open it`);
        }
      }
      // noxa_open takes the memory over, whether it succeeds or not.
      return call('open', nameAt, at, size);
    });
    // The frames' sizes, then a paletted set's colours: see noxa_open.
    const { value, buffers } = modelOf(opened);
    warmEditingSoon();
    return { value: { ...value, kept }, buffers };
  },
  // `show` ({ index, keyTransparent }): the frame the page shows next, sent
  // with the change so that it is drawn without another request.
  // `kept`: see readChosen.
  edit({ operation, show, ...args }) {
    const { given, kept } = readChosen(args);
    const result = JSON.parse(editOperations[operation](given).text);
    if (!result.applied) return { value: { result }, buffers: [] };
    const { value, buffers } = modelOf(call('model', args.handle));
    const frame = show ? shownFrame(args.handle, value.model.frameCount, show) : null;
    if (frame) buffers.push(frame.value.rgba.buffer);
    return { value: { result, ...value, frame: frame?.value ?? null, kept }, buffers: [...buffers, ...buffersRead(kept)] };
  },
  model({ handle }) {
    return modelOf(call('model', handle));
  },
  // The whole file as the set now stands, as a save writes it.
  editedBytes({ handle }) {
    const made = call('edit_bytes', handle);
    return { value: made.bytes, buffers: [made.bytes.buffer] };
  },
  // The same, held by a Blob made here, which the page keeps for the
  // exports' worker without copying it on its own thread.
  editedBlob({ handle }) {
    return { value: new Blob([call('edit_bytes', handle).bytes]), buffers: [] };
  },
  tryPalette(args) {
    const { handle, palette } = readChosen(args).given;
    return modelOf(withBytes(palette.bytes, (at, size) =>
      withString(palette.name, (nameAt) => call('try_palette', handle, at, size, nameAt))));
  },
  backPalette({ handle }) {
    return modelOf(call('back_palette', handle));
  },
  info({ handle }) {
    return { value: JSON.parse(call('info', handle).text), buffers: [] };
  },
  frameInfo({ handle, index }) {
    return { value: JSON.parse(call('frame_info', handle, index).text), buffers: [] };
  },
  close({ handle }) {
    call('close', handle);
    return { value: null, buffers: [] };
  },
  // The frame's row comes with its pixels, which spares the page a second
  // message for each frame it shows.
  frame({ handle, index, keyTransparent }) {
    const made = call('frame', handle, index, keyTransparent ? 1 : 0);
    const info = JSON.parse(call('frame_info', handle, index).text);
    return { value: { ...JSON.parse(made.text), rgba: made.bytes, info }, buffers: [made.bytes.buffer] };
  },
  framePng({ handle, index, transparent }) {
    const made = call('frame_png', handle, index, colourCode(transparent));
    return { value: made.bytes, buffers: [made.bytes.buffer] };
  },
  framesZip({ handle, format, frames, nameWidth, transparent, dosTime }) {
    const made = withString(frames, (framesAt) =>
      call('frames_zip', handle, format === 'tga' ? 1 : 0, framesAt, nameWidth, colourCode(transparent), dosTime));
    return { value: { bytes: made.bytes, warnings: JSON.parse(made.text).warnings }, buffers: [made.bytes.buffer] };
  },
  paletteFile({ handle, extension }) {
    const made = withString(extension, (at) => call('palette_file', handle, at));
    return { value: made.bytes, buffers: [made.bytes.buffer] };
  },
  sheet({ handle, layout, image, fps, tags, maxSize, nameWidth, transparent, frames, columns, padding, zipped, dosTime }) {
    // A line NAME=FROM-TO each, which the module reads as noxatool reads --tag.
    const tagLines = tags.map((t) => (typeof t === 'string' ? t : `${t.name}=${t.from}-${t.to}`).replace(/\n/g, ' '))
      .join('\n');
    const made = withString(layout, (layoutAt) => withString(tagLines, (tagsAt) => withString(frames, (framesAt) =>
      call('sheet', handle, layoutAt, image === 'webp' ? 1 : 0, fps, tagsAt, maxSize, nameWidth, colourCode(transparent),
        framesAt, columns, padding, zipped ? 1 : 0, dosTime))));
    let at = 0;
    const answer = JSON.parse(made.text);
    const files = answer.files.map(({ name, size }) => {
      const bytes = made.bytes.slice(at, at + size);
      at += size;
      return { name, bytes };
    });
    return { value: { files, warnings: answer.warnings }, buffers: files.map((f) => f.bytes.buffer) };
  },
  // The files are handed to the module in their order, a batch at a time;
  // it reads each picture as it comes, while the next batch is read. The
  // helper (see pack_helper.js) reads batches from the last one back while
  // this worker reads from the first on, until they meet.
  async pack({ files, output, video, coding, handle, transparent, quantize }) {
    const asked = [video, codings[coding] ?? 0, handle ?? 0, transparent ?? -1, quantize ? 1 : 0];
    // Numbered pictures alone (see noxa_pack_begin): no list, sheet or ZIP.
    const numbered = files.every(({ name }) => !/(^|\/)list\.txt$|\.(json|zip)$/i.test(name));
    const { codeEarly } = JSON.parse(withString(output, (outputAt) =>
      call('pack_begin', numbered ? 1 : 0, outputAt, ...asked)).text);
    const code = codeEarly ? { coding: asked[1], transparent: asked[3] } : null;
    const batches = [];
    for (let first = 0; first < files.length; first += batches.at(-1).length) {
      batches.push(files.slice(first, first + batchLength(files, first)));
    }
    // Batches from `low` up to `high` are nobody's yet.
    let low = 0, high = batches.length, stopped = false;
    const readHere = [], readByHelper = [];
    const claimNext = () => {
      if (low < high) readHere[low] = readJoined(batches[low++].map((file) => file.bytes));
    };
    if (packHelper?.broken) packHelper = null;
    if (batches.length > 1) packHelper ??= new PackHelper();
    const helper = packHelper;
    (async () => {
      if (!helper || !(await helper.whenReady)) return;
      // Two batches at the helper, so that it reads one while it decodes the other.
      const given = [];
      while (!stopped && high - 1 > low && PackHelper.takes(batches[high - 1])) {
        high -= 1;
        readByHelper[high] = helper.read(batches[high], code);
        given.push(readByHelper[high]);
        if (given.length >= 2) await given.shift();
      }
    })();
    const addHere = (batch, joined) => {
      let offset = 0;
      for (const { name, bytes } of batch) {
        const source = joined ? joined.subarray(offset, (offset += bytes.size)) : bytes;
        withString(name, (nameAt) => {
          const { at, size } = intoMemory(name, source, 'read it');
          // noxa_pack_add takes the memory over, whether it succeeds or not.
          return call('pack_add', nameAt, at, size);
        });
      }
    };
    try {
      let added = 0;
      for (let k = 0; k < batches.length; ++k) {
        if (!readHere[k] && !readByHelper[k]) claimNext();
        if (readHere[k]) {
          claimNext();
          addHere(batches[k], await readHere[k]);
        } else {
          const read = await readByHelper[k];
          if (read) withBytes(read, (at, size) => call('pack_add_read', at, size));
          else addHere(batches[k], await readJoined(batches[k].map((file) => file.bytes)));
        }
        added += batches[k].length;
        reportProgress(added, files.length);
      }
    } finally {
      stopped = true;
    }
    const made = withString(output, (outputAt) => call('pack', outputAt, ...asked));
    const { name, lines } = JSON.parse(made.text);
    return { value: { name, lines, bytes: made.bytes }, buffers: [made.bytes.buffer] };
  },
  anim({ handle, format, fps, loop, transparent, dither, frames, scale }) {
    const made = withString(frames, (framesAt) =>
      call('anim', handle, format === 'webp' ? 1 : 0, fps, loop, colourCode(transparent), dither ? 1 : 0, framesAt, scale));
    return { value: { bytes: made.bytes, warnings: JSON.parse(made.text).warnings }, buffers: [made.bytes.buffer] };
  },
};

// A call answers at once, or (the pack, which reads files as it goes) by
// a promise.
self.onmessage = ({ data: { id, call: name, args } }) => {
  current = id;
  const answer = ({ value, buffers }) => self.postMessage({ id, ok: true, value }, buffers);
  const fail = (error) => {
    if (error instanceof Refused) {
      self.postMessage({ id, ok: false, error: error.message });
    } else {
      // The module stopped (out of memory, a fault): its state cannot be
      // trusted any more, so the client starts another worker.
      self.postMessage({ broken: String(error && error.message ? error.message : error) });
    }
  };
  try {
    const result = calls[name](args);
    if (result instanceof Promise) result.then(answer).catch(fail);
    else answer(result);
  } catch (error) {
    fail(error);
  }
};

// The editing code is run once on a set of the module's own (see
// warm_calls.cpp), so that the user's first change finds it compiled for
// speed: once a worker, a while after the first file opens, when its first
// frame is long on show. A warm-up that does not run through costs nothing
// but that; one that breaks the module is told as any call's would be.
const warmAfterMs = 1000;
let warmed = false;

function warmEditingSoon() {
  if (warmed) return;
  warmed = true;
  setTimeout(() => {
    try {
      call('warm_editing');
    } catch (error) {
      if (!(error instanceof Refused)) self.postMessage({ broken: String(error && error.message ? error.message : error) });
    }
  }, warmAfterMs);
}

// Progress goes to the page at most this often (the first step and the
// last always): a message a frame would keep the page's thread busy.
const progressEveryMs = 50;
let progressAt = -Infinity;

function reportProgress(done, total) {
  const now = performance.now();
  if (done > 0 && done < total && now - progressAt < progressEveryMs) return;
  progressAt = now;
  self.postMessage({ id: current, progress: [done, total] });
}

NoxaCoreModule({
  noxaProgress: reportProgress,
}).then((module) => {
  core = module;
  self.postMessage({ ready: true });
}, (error) => self.postMessage({ broken: `the module cannot be loaded: ${error}` }));
