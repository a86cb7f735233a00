// The page's one way into Noxa's core: the format library and the encoders,
// compiled to WebAssembly, at work in Web Workers so that no file can freeze
// the page. Every call returns a promise; a failure rejects with an Error
// whose message is a plain-words line ready for the page.
//
// Two workers share the work: one decodes what the page shows, the other
// (started at the first export) makes the files to save, so that browsing
// goes on during a long export. A call that runs past its deadline, or
// whose worker breaks, ends that worker; a fresh one takes the calls after
// it. Files are opened again in a fresh worker from the bytes kept here:
// a Blob, which the page's thread never reads or copies; the workers read it.
//
// Exports with `transparent` make the pixels of a colour clear, as
// `noxatool ... --transparent #rrggbb` does: `true` for the set's key colour
// (see `keyColour`), or [r, g, b].

const workerUrl = new URL('./worker.js', import.meta.url);

// Decoding and opening must answer within this; an export may take longer
// as long as its progress keeps coming at least this often. (A test may
// start the core with a shorter one.)
const defaultDeadlineMs = 20000;
// A worker that has not loaded the module by then is taken as broken.
const defaultLoadingDeadlineMs = 60000;

const exportCalls = new Set(['framePng', 'framesZip', 'paletteFile', 'sheet', 'anim', 'pack']);

function nameOf(entry) {
  return entry ? entry.name : 'that file';
}

// One worker and the calls waiting for it, answered one at a time.
class Lane {
  #core;
  #worker = null;
  #ready = null;      // resolves once the module is loaded
  #loaded = false;
  #queue = [];        // requests not yet answered, the one at work first
  #working = null;    // the request sent and not answered
  #timer = null;      // the deadline of what the worker does: loading, or the request at work
  #nextId = 1;
  #deadlineMs;
  #loadingDeadlineMs;
  #readsChanges;
  handles = new Map();  // file id -> the worker's handle for it

  // A lane that `readsChanges` opens a changed file as it now stands (the
  // exports); the other (the view's) opens the file's own bytes, from which
  // its editing model starts.
  constructor(core, { deadlineMs, loadingDeadlineMs }, { readsChanges = false } = {}) {
    this.#core = core;
    this.#deadlineMs = deadlineMs;
    this.#loadingDeadlineMs = loadingDeadlineMs;
    this.#readsChanges = readsChanges;
  }

  get started() {
    return this.#worker !== null;
  }

  start() {
    if (this.#ready) return this.#ready;
    const worker = new Worker(workerUrl);
    this.#worker = worker;
    this.handles = new Map();
    this.#ready = new Promise((resolve, reject) => {
      // A lane that cannot load fails every call waiting on it. A worker
      // ended before it loaded (the exports cancelled) fails nothing: its
      // calls went with it, and those queued since are the next worker's.
      const fail = (message) => {
        if (this.#worker !== worker) return;
        this.#stop();
        for (const request of this.#queue.splice(0)) request.reject(new Error(`${nameOf(request.entry)}: ${message}`));
        reject(new Error(message));
      };
      this.#timer = setTimeout(() => fail('the core did not load in time'), this.#loadingDeadlineMs);
      worker.onmessage = ({ data }) => {
        if (worker !== this.#worker) return;
        if (data.ready) {
          clearTimeout(this.#timer);
          this.#loaded = true;
          worker.onmessage = ({ data: message }) => this.#heard(worker, message);
          resolve();
          this.#pump();
        } else if (data.broken) {
          fail(data.broken);
        }
      };
      worker.onerror = (event) => {
        event.preventDefault();
        fail(`the core cannot start: ${event.message || 'its worker failed to load'}`);
      };
    });
    return this.#ready;
  }

  // Queues `call` for the file `fileId` (undefined for none); `args` get the
  // worker's handle for the file when sent.
  request(call, args, { fileId, onProgress } = {}) {
    return new Promise((resolve, reject) => {
      this.#queue.push({ call, args, fileId, entry: this.#core.entry(fileId), onProgress, resolve, reject });
      this.start().catch(() => {});
      this.#pump();
    });
  }

  // Ends the worker with every call at work or waiting in it, each
  // rejected with `why`; the next call starts a fresh worker.
  cancel(why) {
    const dropped = this.#queue.filter((request) => !request.internal);
    this.#stop();
    this.#queue = [];
    for (const request of dropped) request.reject(new Error(`${nameOf(request.entry)}: ${why}`));
  }

  close(fileId) {
    const handle = this.handles.get(fileId);
    if (handle === undefined || !this.started) return;
    this.handles.delete(fileId);
    this.#queue.push({ call: 'close', args: { handle }, internal: true, resolve() {}, reject() {} });
    this.#pump();
  }

  #pump() {
    if (this.#working || this.#queue.length === 0 || !this.#loaded) return;
    const request = this.#queue[0];
    if (request.fileId !== undefined && request.call !== 'open' && !this.handles.has(request.fileId)) {
      this.#openFirst(request);
      return;
    }
    const args = { ...request.args };
    if (request.fileId !== undefined && request.call !== 'open') args.handle = this.handles.get(request.fileId);
    this.#send(request, args);
  }

  // The file is opened in this worker before the call that needs it.
  #openFirst(request) {
    const entry = this.#core.entry(request.fileId);
    if (!entry) {
      this.#queue.shift();
      request.reject(new Error('that file was closed'));
      this.#pump();
      return;
    }
    const opening = {
      call: 'open', args: { name: entry.name, source: (this.#readsChanges && entry.changedSource) || entry.source },
      fileId: request.fileId, entry,
      internal: true,
      resolve: () => {
        // Before the call that needed it, the file's changes made again.
        if (!this.#readsChanges) this.#queue.unshift(...this.#remaking(entry, request.fileId));
      },
      reject: (error) => {
        // The call that needed the file fails with the opening's line.
        const index = this.#queue.indexOf(request);
        if (index >= 0) this.#queue.splice(index, 1);
        request.reject(error);
      },
    };
    this.#queue.unshift(opening);
    this.#pump();
  }

  // The view's worker holds the file's changes in its editing model, which
  // a fresh worker lacks: it opens the file's own bytes, and these requests
  // make the changes again, in order, from the list the core keeps
  // (undo and redo among them, so the undo and redo lists come back too).
  // The core hears how it went; one that fails stops the rest, and the list
  // is cut to what the worker then holds.
  #remaking(entry, fileId) {
    const edits = entry.edits;
    if (!edits || edits.length === 0) return [];
    let stopped = false;
    const requests = edits.map((args, place) => ({
      call: 'edit', args, fileId, entry, internal: true,
      resolve: ({ result }) => {
        if (stopped) return;
        if (!result.applied) stop(place, result.error || 'it was refused');
        else if (place === edits.length - 1) this.#core.remade(fileId, null);
      },
      reject: (error) => stop(place, error.message),
    }));
    const stop = (place, why) => {
      if (stopped) return;
      stopped = true;
      this.#queue = this.#queue.filter((request) => !requests.includes(request));
      entry.edits = edits.slice(0, place);
      this.#core.remade(fileId, why);
    };
    return requests;
  }

  #send(request, args) {
    this.#working = request;
    const id = this.#nextId++;
    request.id = id;
    // Bytes handed over are the worker's from then on: never copied. A Blob
    // goes as itself, which the worker reads.
    const transfer = request.call === 'pack' ? args.files.map((f) => f.bytes).filter((b) => b instanceof ArrayBuffer) : [];
    try {
      this.#worker.postMessage({ id, call: request.call, args }, transfer);
    } catch (error) {
      // Arguments that cannot be sent (bytes given away since) fail their
      // call alone.
      this.#working = null;
      this.#queue.shift();
      request.reject(new Error(`${nameOf(request.entry)}: ${error.message}`));
      this.#pump();
      return;
    }
    this.#arm(request);
  }

  #arm(request) {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.#overdue(request), this.#deadlineMs);
  }

  #heard(worker, message) {
    if (worker !== this.#worker) return;
    if (message.broken) {
      this.#restart(this.#working, `the core stopped on it (${message.broken})`);
      return;
    }
    const request = this.#working;
    if (!request || message.id !== request.id) return;
    if (message.progress) {
      if (exportCalls.has(request.call)) this.#arm(request);
      if (request.onProgress) request.onProgress(...message.progress);
      return;
    }
    clearTimeout(this.#timer);
    this.#working = null;
    this.#queue.shift();
    if (message.ok) {
      if (request.call === 'open') {
        this.handles.set(request.fileId, message.value.model.file);
        if (message.value.kept && request.entry) request.entry.source = message.value.kept;
      }
      request.resolve(message.value);
    } else {
      request.reject(new Error(message.error));
    }
    this.#pump();
  }

  #overdue(request) {
    if (this.#working !== request) return;
    const what = exportCalls.has(request.call) ? 'the export made no progress' : 'no answer came';
    this.#restart(request, `${what} for ${this.#deadlineMs / 1000} s, so it was stopped`);
  }

  // Ends the worker, fails the request at work with `why`, and starts a
  // fresh worker for the calls after it.
  #restart(request, why) {
    this.#stop();
    if (request) {
      const index = this.#queue.indexOf(request);
      if (index >= 0) this.#queue.splice(index, 1);
      request.reject(new Error(`${nameOf(request.entry)}: ${why}`));
    }
    // Closing is only for the worker that held the file.
    this.#queue = this.#queue.filter((r) => r.call !== 'close');
    if (this.#queue.length > 0) this.start().catch(() => {});
  }

  #stop() {
    clearTimeout(this.#timer);
    if (this.#worker) this.#worker.terminate();
    this.#worker = null;
    this.#ready = null;
    this.#loaded = false;
    this.#working = null;
    this.handles = new Map();
  }
}

export class NoxaCore {
  #files = new Map();  // file id -> { name, source: a Blob of its bytes, changed, changedSource }
  #nextFile = 1;
  #view;
  #exports;
  #optionRows = null;  // the promise of optionRows()

  // Called as `onRemade({ file, name, lost })` when the view's worker was
  // started afresh (after a hang or a fault) and the file's changes were
  // made again in it: `lost` is null when all of them were, else the line
  // saying why the rest could not be, which the page must tell: those are
  // gone, and model() gives the set as it now stands.
  onRemade = () => {};

  constructor(deadlines) {
    this.#view = new Lane(this, deadlines);
    this.#exports = new Lane(this, deadlines, { readsChanges: true });
  }

  entry(fileId) {
    return this.#files.get(fileId);
  }

  remade(file, lost) {
    const entry = this.#files.get(file);
    if (entry) this.onRemade({ file, name: entry.name, lost });
  }

  // Starts the worker that decodes; resolves when its module is ready.
  static async start({ deadlineMs = defaultDeadlineMs, loadingDeadlineMs = defaultLoadingDeadlineMs } = {}) {
    const core = new NoxaCore({ deadlineMs, loadingDeadlineMs });
    await core.#view.start();
    return core;
  }

  // The file's model, read once from `source`: a Blob (a File chosen or
  // dropped, which the worker reads: the page's thread never holds its
  // bytes), or an ArrayBuffer or a typed array (copied, not taken):
  //   file              the handle the other calls take
  //   container         'TBF', 'TGP' or 'TAF'
  //   frameCount        the frames the file holds (a TBF's one picture too)
  //   storedFrameCount  the count the file stores (0 for a TBF), which the
  //                     status line shows
  //   frameSizes        each frame's width and height as stored (zero or
  //                     negative too): Int32Array [w0, h0, w1, h1, ...]
  //   video             16 or 19 (or another value, whose frames are black)
  //   about             the object `noxatool info --json FILE` prints, but
  //                     for its `frames`: those are asked for with
  //                     frameInfo() one at a time, or all with info(), as
  //                     writing every row of a large set takes long
  //   problems          what is damaged, one line each ('' when nothing is)
  //   palette           a paletted set's 256 colours, Uint8Array(768) RGB; else null
  //   keyColour         [r, g, b] of the key the viewer uses; null when the set has none
  //   edit              where the changes stand: { changed (a save would write
  //                     other bytes than the file's), undo and redo (the names of
  //                     the changes they would take back or make again, '' for
  //                     none), tryingPalette, lostOnSave (what of a file read with
  //                     problems a save cannot keep, a line each) }
  // A file that is not a TBF, TGP or TAF file rejects with its line.
  async open(name, source) {
    const fileId = this.#nextFile++;
    const entry = { name, source: source instanceof Blob ? source : new Blob([source]) };
    this.#files.set(fileId, entry);
    try {
      return fileModel(fileId, name, await this.#view.request('open', { name, source: entry.source }, { fileId }));
    } catch (error) {
      this.#files.delete(fileId);
      throw error;
    }
  }

  // Changes the open file through the editing model, as noxatool edit does:
  //   replace    { index, picture: { name, bytes }, nearest, transparent }
  //   insert     { before, pictures: [{ name, bytes }], nearest, transparent }
  //   delete     { list: '3-5,9' }      duplicate { list }
  //   move       { text: '7-9:0' }      reverse   { text: '2-6' }
  //   palette    { palette: { name, bytes }, keepColours, nearest }
  //   fromSheet  { map: { name, bytes }, pictures: [{ name, bytes }], resize, nearest, transparent }
  //   undo, redo
  //   saved, noneSaved   the set as it stands is the one on disk, or none
  //                      of its states is (the model's `edit.saved` follows)
  // `transparent` ([r, g, b]) is the colour clear pixels become, as noxatool
  // edit's --transparent gives it; without it a picture with clear pixels
  // is refused.
  // Resolves { result: { applied, changes, error, name, nearestPixels,
  // missing, ask, resized } } and, when the set changed, `model`: the file's model as
  // open() gives it, for the set as a save would write it; and with `show`
  // ({ index, keyTransparent }) `frame`: that frame (held to the set's
  // frames) as frame() gives it, or null when it cannot be decoded.
  // `changes` counts the changes made (each undone on its own); `resized`
  // says each replacement by a picture of another size ("frame 3 becomes
  // 32 x 32 (was 96 x 96)", several joined by "; "); `nearest`
  // lets colours the set lacks take the nearest it has; `ask` is a question
  // whose yes makes the operation again with `resize`. The pictures and
  // palettes given ({ name, bytes }: bytes an ArrayBuffer, a typed array or
  // a Blob such as a File chosen, which the worker reads) are kept, not
  // copied, to make the change again should the worker be started afresh
  // (see onRemade): they must be left as they are. A Blob is kept as the
  // bytes the worker read from it.
  async edit(file, operation, args = {}) {
    const entry = this.#files.get(file);
    if (!entry) throw new Error('that file is not open');
    const answer = await this.#view.request('edit', { operation, ...args }, { fileId: file });
    if (!answer.result.applied) return { result: answer.result };
    // Kept to make the change again in a fresh worker (see Lane#remaking),
    // with the bytes of the files chosen as the worker read them.
    const { show, ...made } = args;
    (entry.edits ??= []).push({ operation, ...made, ...answer.kept });
    // The exports read the set as it now stands, fetched at the next export
    // (a mark of the saved state changes no frame).
    if (answer.result.changes > 0) {
      entry.changedSource = null;
      entry.changed = true;
      this.#exports.close(file);
    }
    const frame = answer.frame ? { ...answer.frame, rgba: new Uint8ClampedArray(answer.frame.rgba.buffer) } : null;
    return { result: answer.result, model: fileModel(file, entry.name, answer), frame };
  }

  // The file's model as open() gives it, for the set as it now stands.
  async model(file) {
    const entry = this.#files.get(file);
    return fileModel(file, entry?.name, await this.#call(this.#view, file, 'model', {}));
  }

  // The whole file as the set now stands (an ArrayBuffer): what a save writes.
  async editedBytes(file) {
    return this.#call(this.#view, file, 'editedBytes', {});
  }

  // Shows the frames through another palette ({ name, bytes }) without
  // changing the set; backPalette() goes back to the set's own. Each
  // resolves the file's model.
  async tryPalette(file, palette) {
    const entry = this.#files.get(file);
    return fileModel(file, entry?.name, await this.#call(this.#view, file, 'tryPalette', { palette }));
  }

  async backPalette(file) {
    const entry = this.#files.get(file);
    return fileModel(file, entry?.name, await this.#call(this.#view, file, 'backPalette', {}));
  }

  // noxatool's option rows by command and name, as the module has them:
  // { sheet: { fps: { kind: 'integer', lowest: 1, highest: 60, default: '12', ... }, ... }, anim: ..., export: ... }.
  async optionRows() {
    this.#optionRows ??= this.#view.request('optionRows', {});
    return this.#optionRows;
  }

  // The colour that words name as noxatool's --transparent reads them
  // ("#ff00ff", "255,0,255", "magenta"): [r, g, b]; words that name none
  // reject with the line of a Transparent colour field.
  async colour(text) {
    return this.#view.request('colour', { text });
  }

  // The object `noxatool info --json FILE` prints for the open file.
  async info(file) {
    return this.#call(this.#view, file, 'info', {});
  }

  // Frame `index`'s object in that one: info(file).frames[index].
  async frameInfo(file, index) {
    this.#frameNumber(file, index);
    return this.#call(this.#view, file, 'frameInfo', { index });
  }

  // Frame `index` in true colour, the same pixels noxatool's PNG export
  // writes: { index, width, height, rgba, problems, info }, `info` being
  // the frame's row as frameInfo() gives it.
  async frame(file, index, { keyTransparent = false } = {}) {
    this.#frameNumber(file, index);
    const frame = await this.#call(this.#view, file, 'frame', { index, keyTransparent });
    return { ...frame, rgba: new Uint8ClampedArray(frame.rgba.buffer) };
  }

  async close(file) {
    this.#view.close(file);
    this.#exports.close(file);
    this.#files.delete(file);
  }

  // Stops the exports at work and those waiting (a user's Cancel): each
  // rejects, and browsing, in its own worker, goes on untouched.
  cancelExports() {
    this.#exports.cancel('the export was cancelled');
  }

  async framePng(file, index, { transparent = false } = {}) {
    this.#frameNumber(file, index);
    return this.#call(this.#exports, file, 'framePng', { index, transparent });
  }

  // The choices every export takes as noxatool's options do: `frames` a
  // list as --frames takes it ('' for all), `nameWidth` --name-width (0 for
  // the default), and `onWarnings(lines)` told, before the export resolves,
  // what noxatool would warn of (frames the file lacks, damage, a sheet too
  // large for many graphics cards), each line without the file's name.
  async framesZip(file, { format = 'png', frames = '', nameWidth = 0, transparent = false, onProgress, onWarnings } = {}) {
    const name = nameOf(this.#files.get(file));
    if (format !== 'png' && format !== 'tga') throw new Error(`${name}: frames are exported as png or tga`);
    wholeNumbers(name, { 'the name width': nameWidth });
    const made = await this.#call(this.#exports, file, 'framesZip',
      { format, frames, nameWidth, transparent, dosTime: dosTime(new Date()) }, onProgress);
    onWarnings?.(made.warnings);
    return made.bytes;
  }

  // The palette of a VIDEO 19 set as `noxatool export --palette` writes it,
  // by `extension`: '.gpl', '.act' or '.pal'.
  async paletteFile(file, extension) {
    return this.#call(this.#exports, file, 'paletteFile', { extension });
  }

  // Resolves to { files: [{ name, bytes }], warnings }; `zipped` makes
  // several files one ZIP.
  async sheet(file, { layout = 'noxa', image = 'png', fps = 12, tags = [], maxSize = 0, nameWidth = 0, frames = '',
                      columns = 0, padding = 0, transparent = false, zipped = false, onProgress } = {}) {
    const name = nameOf(this.#files.get(file));
    if (image !== 'png' && image !== 'webp') throw new Error(`${name}: a sheet's image is png or webp`);
    wholeNumbers(name, { 'the frame rate': fps, 'the largest sheet size': maxSize, 'the name width': nameWidth ?? 0,
      'the columns': columns, 'the padding': padding });
    for (const tag of tags) {
      if (typeof tag === 'string') continue;  // NAME=FROM-TO, read by the module
      if (!isWholeNumber(tag.from) || !isWholeNumber(tag.to)) {
        throw new Error(`${name}: the animation ${tag.name} needs whole numbers for its places, FROM and TO`);
      }
    }
    return this.#call(this.#exports, file, 'sheet', {
      layout, image, fps, tags, maxSize, nameWidth: nameWidth ?? 0, transparent, frames, columns, padding, zipped,
      dosTime: dosTime(new Date()),
    }, onProgress);
  }

  async anim(file, { format = 'gif', fps = 12, loop = 0, scale = 1, frames = '', transparent = false, dither = false,
                     onProgress, onWarnings } = {}) {
    const name = nameOf(this.#files.get(file));
    if (format !== 'gif' && format !== 'webp') throw new Error(`${name}: an animation is gif or webp`);
    wholeNumbers(name, { 'the frame rate': fps, 'the loop count': loop, 'the scale': scale });
    const made = await this.#call(this.#exports, file, 'anim', { format, fps, loop, scale, frames, transparent, dither },
      onProgress);
    onWarnings?.(made.warnings);
    return made.bytes;
  }

  // A TBF, TGP or TAF file packed from `files` ([{ name, bytes }], bytes a
  // Blob (a File chosen, read by the worker), an ArrayBuffer, which the worker
  // takes over, or a typed array, copied): pictures taken by the numbers in their names, or the
  // frames a list.txt names, a ZIP giving its entries; as noxatool pack
  // packs them. `output` names the file and, by its extension, its kind
  // ('' for the kind of `like`, an open file whose kind, VIDEO, palette and
  // unread bytes the pack keeps); `video` 16 or 19 (0: the default),
  // `coding` 'shortest', 'raw' or 'rle', `transparent` [r, g, b] for fully
  // transparent pixels (null refuses them). Resolves to { name, lines,
  // bytes }: the lines say what was made, as noxatool says it.
  // `onProgress(done, total)` as the pictures are read.
  async pack(files, { output = '', video = 0, coding = 'shortest', like = null, transparent = null, quantize = false,
                      onProgress } = {}) {
    if (!['shortest', 'raw', 'rle'].includes(coding)) throw new Error(`pack: the coding is shortest, raw or rle, not ${coding}`);
    wholeNumbers('pack', { VIDEO: video });
    const colour = transparent ? ((transparent[0] << 16) | (transparent[1] << 8) | transparent[2]) >>> 0 : -1;
    // Handed to the worker, not copied: an ArrayBuffer given is detached here.
    const taken = files.map(({ name, bytes }) => ({ name, bytes: ArrayBuffer.isView(bytes) ? copyOf(bytes) : bytes }));
    const args = { files: taken, output, video, coding, transparent: colour, quantize };
    if (like === null) return this.#exports.request('pack', args, { onProgress });
    return this.#call(this.#exports, like, 'pack', args, onProgress);
  }

  // The status line the viewer draws over frame `index`: the frame counted
  // from 1, the frame count as the file stores it (0 for a TBF), and the
  // size the frame's row stores, whether or not it could be decoded.
  statusLine(fileModel, index) {
    const sizes = fileModel.frameSizes;
    const width = sizes[2 * index] ?? 0, height = sizes[2 * index + 1] ?? 0;
    return `Num:${index + 1} / ${fileModel.storedFrameCount} X:${width} Y:${height}`;
  }

  // For tests: a call that never answers, and one whose worker breaks, to
  // see the worker replaced. Only the worker the core tests build answers
  // them (tests/browser/core/worker_test_calls.js); the page's has neither.
  testHang() {
    return this.#view.request('hang', {});
  }

  testBreak() {
    return this.#view.request('break', {});
  }

  // For tests: the warm-up of the editing code (see worker.js), at once;
  // the core tests' worker only, as above.
  testWarm() {
    return this.#view.request('warm', {});
  }

  #frameNumber(file, index) {
    if (!isWholeNumber(index)) throw new Error(`${nameOf(this.#files.get(file))}: there is no frame ${index}`);
  }

  async #call(lane, file, call, args, onProgress) {
    const entry = this.#files.get(file);
    if (!entry) throw new Error('that file is not open');
    if (lane === this.#exports && entry.changed && !entry.changedSource) {
      entry.changedSource = await this.#view.request('editedBlob', {}, { fileId: file });
    }
    return lane.request(call, args, { fileId: file, onProgress });
  }
}

// The file's model as open() and edit() give it, from the worker's answer.
function fileModel(fileId, name, { model, frameSizes, palette }) {
  return {
    file: fileId, name, container: model.container, frameCount: model.frameCount,
    storedFrameCount: model.storedFrameCount, frameSizes, video: model.video, about: model.about,
    problems: model.problems, palette, keyColour: model.keyColour.length === 3 ? model.keyColour : null,
    edit: model.edit,
  };
}

// The core takes its numbers as 32-bit integers; each is then held to its
// range there.
function isWholeNumber(value) {
  return Number.isInteger(value) && Math.abs(value) < 2 ** 31;
}

function wholeNumbers(name, values) {
  for (const [what, value] of Object.entries(values)) {
    if (!isWholeNumber(value)) throw new Error(`${name}: ${what} must be a whole number, not ${value}`);
  }
}

function copyOf(bytes) {
  if (ArrayBuffer.isView(bytes)) return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return bytes.slice(0);
}

// A time as a ZIP entry holds it: MS-DOS date and time, local, in 2-second
// steps, from 1980 on.
function dosTime(when) {
  const year = Math.max(1980, when.getFullYear());
  const date = ((year - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  return ((date << 16) | time) >>> 0;
}
