// The pack's helper as the packing worker (worker.js) sees it: a worker of
// its own (pack_reader.js), started at the first pack and kept for the
// next, that reads batches of pictures while the packing worker reads
// others. Loaded into worker.js by importScripts.
'use strict';

// Names of the pictures a helper reads; any other file the pack reads itself.
const helpedNames = /\.(png|tga|webp)$/i;

class PackHelper {
  #worker = new Worker('pack_reader.js');
  #waiting = new Map();  // request id -> its resolve
  #nextId = 1;
  broken = false;
  // Resolves true once the helper's module is loaded, false if it cannot be.
  whenReady;

  constructor() {
    let ready;
    this.whenReady = new Promise((resolve) => { ready = resolve; });
    this.#worker.onmessage = ({ data }) => {
      if (data.ready) return ready(true);
      if (data.broken) return this.#fail(ready);
      const resolve = this.#waiting.get(data.id);
      this.#waiting.delete(data.id);
      resolve?.(data.bytes ?? null);
    };
    this.#worker.onerror = () => this.#fail(ready);
  }

  // Whether the helper takes these files: pictures, each a Blob, named on
  // one line.
  static takes(files) {
    return files.every(({ name, bytes }) => bytes instanceof Blob && helpedNames.test(name) && !name.includes('\n'));
  }

  // The pictures of `files` ([{ name, bytes: File }]) as noxa_pack_add_read
  // takes them, coded into frames as `code` ({ coding, transparent }, as
  // noxa_pack takes them; null: not coded) asks, or null when the helper
  // could not read them (the pack then reads them itself).
  read(files, code) {
    if (this.broken) return Promise.resolve(null);
    const id = this.#nextId++;
    return new Promise((resolve) => {
      this.#waiting.set(id, resolve);
      this.#worker.postMessage({ id, names: files.map(({ name }) => name), blobs: files.map(({ bytes }) => bytes), code });
    });
  }

  #fail(ready) {
    this.broken = true;
    ready(false);
    this.#worker.terminate();
    for (const resolve of this.#waiting.values()) resolve(null);
    this.#waiting.clear();
  }
}
