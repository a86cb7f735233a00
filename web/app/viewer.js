// The file on show and its frame: the files opened together, the open
// file's model (read once by the core), the frame asked for and the frame
// drawn, and the commands that move between them as the viewer's do.
// Listeners hear 'file' when the file on show changes (or fails to open) and
// 'frame' when a frame is ready to draw (or failed to decode).

import { naturalOrder, wrapStep } from './file_list.js';

// The core's messages already name the file; anything else is given its name.
export function messageOf(error, name) {
  const text = error instanceof Error ? error.message : String(error);
  return text.startsWith(`${name}:`) ? text : `${name}: ${text}`;
}

export class Viewer extends EventTarget {
  files = [];
  fileIndex = -1;
  model = null;        // the core's model of the file on show, once open
  openError = '';      // why the file on show did not open
  frameIndex = 0;      // the frame asked for
  frame = null;        // the frame to draw: { index, width, height, rgba, problems }
  frameInfo = null;    // its row in `noxatool info --json` (see NoxaCore.frameInfo)
  frameError = '';     // why frameIndex could not be decoded
  keyTransparent = false;
  changing = false;    // while 'file' and 'frame' are told of a change whose frame comes with it
  // Whether a file's model stays open in the core while another file is on
  // show (its changes are not saved); those kept are shown again as left.
  keepOpen = () => false;
  #kept = new Map();  // File -> its model
  #shownFile = null;  // the File whose model is on show
  #fileTicket = 0;
  #loading = null;

  constructor(core) {
    super();
    this.core = core;
  }

  get fileName() { return this.files[this.fileIndex]?.name ?? ''; }
  get frameCount() { return this.model ? this.model.frameCount : 0; }
  // A single picture has no frames to step through, as in the viewer.
  get steppable() { return this.frameCount > 0 && this.model.container !== 'TBF'; }
  hasFrame(index) { return Number.isInteger(index) && index >= 0 && index < this.frameCount; }

  async openFiles(list) {
    if (list.length === 0) return;
    this.files = naturalOrder(list);
    for (const [file, model] of this.#kept) {
      if (this.files.includes(file)) continue;
      this.#kept.delete(file);
      this.core.close(model.file).catch(() => {});
    }
    await this.showFile(0);
  }

  // The model of `file` while it is on show or kept open, else null.
  modelOf(file) {
    return file === this.#shownFile ? this.model : this.#kept.get(file) ?? null;
  }

  // Every model open: the one on show and those kept.
  get openModels() {
    return [...(this.model ? [this.model] : []), ...this.#kept.values()];
  }

  // The file on show was changed: `model` is the set as it now stands, shown
  // at frame `index` (or the nearest it has). `frame`, the core's answer for
  // that frame when it came with the change, is drawn in the same task, so
  // the change shows with the next paint.
  changed(model, index = this.frameIndex, frame = null) {
    Object.assign(this, { model, frame: null, frameInfo: null, frameError: '' });
    this.frameIndex = Math.min(Math.max(0, index), Math.max(0, model.frameCount - 1));
    const drawn = frame && frame.index === this.frameIndex && !this.keyTransparent === !frame.keyTransparent;
    // `changing`: listeners to 'file' leave the frame on show, which the
    // one that came with the change replaces in this task; listeners to
    // both may leave what is not the frame until it is painted.
    this.changing = Boolean(drawn);
    try {
      this.#tell('file');
      if (drawn) {
        Object.assign(this, { frame, frameInfo: frame.info });
        this.#tell('frame');
      }
    } finally {
      this.changing = false;
    }
    if (drawn) return Promise.resolve();
    return model.frameCount > 0 ? this.#load() : Promise.resolve();
  }

  // The file on show is now `file` (saved under another name).
  renameShown(file) {
    if (this.fileIndex < 0) return;
    this.files[this.fileIndex] = file;
    this.#shownFile = file;
    if (this.model) this.model.name = file.name;
    this.#tell('file');
    return this.frameCount > 0 ? this.#load() : Promise.resolve();
  }

  stepFile(step) {
    if (this.files.length === 0) return Promise.resolve();
    return this.showFile(wrapStep(Math.max(0, this.fileIndex), step, this.files.length));
  }

  async showFile(index) {
    const ticket = ++this.#fileTicket;
    const previous = this.model;
    const previousFile = this.#shownFile;
    const file = this.files[index];
    this.#shownFile = file;
    Object.assign(this, { fileIndex: index, model: null, openError: '', frameIndex: 0, frame: null, frameInfo: null, frameError: '' });
    if (previous && previousFile && this.keepOpen(previous)) this.#kept.set(previousFile, previous);
    else if (previous) this.core.close(previous.file).catch(() => {});
    const kept = this.#kept.get(file);
    this.#kept.delete(file);
    this.#tell('file');
    let model = kept;
    try {
      // The worker reads the file: a large one never holds up the page.
      if (!model) model = await this.core.open(file.name, file);
    } catch (error) {
      if (ticket !== this.#fileTicket) return;
      this.openError = messageOf(error, file.name);
      this.#tell('file');
      return;
    }
    if (ticket !== this.#fileTicket) {
      if (kept) this.#kept.set(file, kept);
      else this.core.close(model.file).catch(() => {});
      return;
    }
    this.model = model;
    this.#tell('file');
    if (model.frameCount > 0) await this.showFrame(0);
  }

  // A frame the set lacks loads nothing: the frame on show stays.
  showFrame(index) {
    if (!this.model || !this.hasFrame(index)) return Promise.resolve();
    this.frameIndex = index;
    return this.#load();
  }

  nextFrame() {
    return this.steppable ? this.showFrame(wrapStep(this.frameIndex, 1, this.frameCount)) : Promise.resolve();
  }

  previousFrame() {
    return this.steppable ? this.showFrame(wrapStep(this.frameIndex, -1, this.frameCount)) : Promise.resolve();
  }

  lastFrame() {
    return this.steppable ? this.showFrame(this.frameCount - 1) : Promise.resolve();
  }

  setKeyTransparent(on) {
    this.keyTransparent = on;
    return this.model && this.frameCount > 0 ? this.#load() : Promise.resolve();
  }

  // One decode at a time: the wish that changed while one ran is loaded next,
  // so a held key never queues frames in the worker.
  #load() {
    if (!this.#loading) {
      this.#loading = this.#loadWanted().finally(() => { this.#loading = null; });
    }
    return this.#loading;
  }

  async #loadWanted() {
    for (;;) {
      const { model, frameIndex: index, keyTransparent } = this;
      if (!model) return;
      let frame = null, row = null, error = '';
      try {
        frame = await this.core.frame(model.file, index, { keyTransparent });
        row = frame.info;
      } catch (reason) {
        error = messageOf(reason, model.name);
        // The row is there too when the pixels cannot be.
        row = await this.core.frameInfo(model.file, index).catch(() => null);
      }
      if (model === this.model && index === this.frameIndex && keyTransparent === this.keyTransparent) {
        this.frame = frame;
        this.frameError = error;
        this.frameInfo = row;
        this.#tell('frame');
        // A listener may have asked for another frame already.
        if (model === this.model && index === this.frameIndex && keyTransparent === this.keyTransparent) return;
      }
    }
  }

  #tell(what) { this.dispatchEvent(new Event(what)); }
}
