// Getting the frames out: each export made by the core from the file on
// show, as noxatool makes it, with its progress and a Cancel, and handed to
// the browser as a download. One export runs at a time.

import { messageOf } from './viewer.js';

const types = {
  png: 'image/png', webp: 'image/webp', gif: 'image/gif', zip: 'application/zip', json: 'application/json',
};
const typeOf = (name) => types[name.split('.').at(-1).toLowerCase()] ?? 'application/octet-stream';

export const stemOf = (name) => name.replace(/\.[^.]*$/, '') || name;
// The top folder of the frames' ZIP, as the core names it.
const zipFolderOf = (name) => (/\.[^.]+$/.test(name) ? name.replace(/\.([^.]+)$/, '-$1') : `${name}-frames`);

// "walk=0-7, jump=8-11, still=3": each tag's text, which the module reads as
// noxatool reads --tag (and names the first it cannot take).
export function parseTags(text) {
  return text.split(/[,;\s]+/).filter(Boolean);
}

// A whole number of digits only, as noxatool takes its options, within the
// range of noxatool's option row `row` (from the module's option rows); a
// string saying what is wrong otherwise.
export function wholeNumber(label, text, row) {
  const value = Number(text.trim());
  if (!/^\d+$/.test(text.trim()) || value < row.lowest || value > row.highest) {
    return `${label}: a whole number from ${row.lowest} to ${row.highest}`;
  }
  return value;
}

// The largest side of a sheet: 0 (or nothing) for one sheet, as noxatool
// without --max-size; else within its row.
function largestSide(text, row) {
  return /^\s*0*\s*$/.test(text) ? 0 : wholeNumber('Largest side', text, row);
}

const sizeText = (bytes) => (bytes < 10240 ? `${bytes} bytes` : `${Math.round(bytes / 1024).toLocaleString('en')} KB`);

export class Exports {
  #running = null;  // { cancelled }
  #urls = [];

  // `fields` holds the panel's elements; `viewer` the file on show;
  // `say(text, kind)` puts a line on the page.
  constructor({ core, viewer, fields, say }) {
    Object.assign(this, { core, viewer, fields, say });
    for (const button of fields.panel.querySelectorAll('[data-export]')) {
      button.addEventListener('click', () => this.run(button.dataset.export));
    }
    fields.cancel.addEventListener('click', () => this.cancel());
    viewer.addEventListener('file', () => this.#enable());
    this.#enable();
    core.optionRows().then((rows) => this.#shapeFields(rows), () => {});
  }

  // The number fields' ranges and first values from noxatool's rows.
  #shapeFields(rows) {
    const shape = (field, row, fallback) => {
      field.min = String(row.lowest);
      field.max = String(row.highest);
      if (!field.value) field.value = row.default || fallback;
    };
    shape(this.fields.sheetFps, rows.sheet.fps);
    shape(this.fields.animFps, rows.anim.fps);
    shape(this.fields.animLoop, rows.anim.loop);
    this.fields.sheetMaxSize.max = String(rows.sheet['max-size'].highest);
  }

  #enable() {
    const open = this.viewer.model !== null && !this.#running;
    for (const button of this.fields.panel.querySelectorAll('[data-export]')) {
      const needsFrames = button.dataset.export !== 'infoJson';
      button.disabled = !open || (needsFrames && this.viewer.frameCount === 0);
    }
  }

  // What each export makes: [{ name, bytes }], from the file's model and the panel's choices.
  #makers = {
    framePng: async (model, transparent) => {
      const index = this.viewer.frameIndex;
      return [{ name: `${stemOf(model.name)}-${index}.png`, bytes: await this.core.framePng(model.file, index, { transparent }) }];
    },
    // Named as its top folder ("ball.tgp" gives ball-tgp.zip), so that files
    // of one stem and different kinds give different ZIPs.
    framesZip: async (model, transparent, onProgress) => [
      { name: `${zipFolderOf(model.name)}.zip`, bytes: await this.core.framesZip(model.file, { transparent, onProgress }) },
    ],
    sheet: async (model, transparent, onProgress) => {
      const rows = (await this.core.optionRows()).sheet;
      const fps = wholeNumber('Frames per second', this.fields.sheetFps.value, rows.fps);
      const maxSize = largestSide(this.fields.sheetMaxSize.value, rows['max-size']);
      const tags = parseTags(this.fields.sheetTags.value);
      const wrong = [fps, maxSize, tags].find((value) => typeof value === 'string');
      if (wrong) throw new Error(wrong);
      const { files } = await this.core.sheet(model.file, {
        layout: this.fields.sheetLayout.value, image: this.fields.sheetImage.value, fps, tags, maxSize,
        transparent, onProgress,
      });
      return files;
    },
    anim: async (model, transparent, onProgress) => {
      const rows = (await this.core.optionRows()).anim;
      const fps = wholeNumber('Frames per second', this.fields.animFps.value, rows.fps);
      const loop = wholeNumber('Loops', this.fields.animLoop.value, rows.loop);
      const wrong = [fps, loop].find((value) => typeof value === 'string');
      if (wrong) throw new Error(wrong);
      const format = this.fields.animFormat.value;
      const bytes = await this.core.anim(model.file, { format, fps, loop, transparent, dither: this.fields.animDither.checked, onProgress });
      // "-anim" keeps an animated WebP apart from a WebP sheet of the same file.
      return [{ name: `${stemOf(model.name)}-anim.${format}`, bytes }];
    },
    infoJson: async (model) => {
      const info = await this.core.info(model.file);
      return [{ name: `${model.name}.info.json`, bytes: new TextEncoder().encode(`${JSON.stringify([info], null, 4)}\n`) }];
    },
  };

  async run(kind) {
    const model = this.viewer.model;
    if (!model || this.#running) return;
    const job = { cancelled: false };
    this.#running = job;
    this.#enable();
    this.#clearResults();
    this.#progress(0, 0);
    this.fields.progress.hidden = false;
    const onProgress = (done, total) => { if (this.#running === job) this.#progress(done, total); };
    try {
      const files = await this.#makers[kind](model, this.fields.transparent.checked, onProgress);
      if (job.cancelled) return;
      for (const file of files) this.#offer(file.name, file.bytes);
      // One file downloads at once; several wait for a click each, since
      // browsers stop a page that starts many downloads by itself.
      if (files.length === 1) this.fields.results.querySelector('a').click();
      this.say(`${files.map((f) => f.name).join(', ')}: made`, 'done');
    } catch (error) {
      if (!job.cancelled) this.say(messageOf(error, model.name), 'bad');
    } finally {
      if (this.#running === job) this.#finish();
    }
  }

  cancel() {
    const job = this.#running;
    if (!job) return;
    job.cancelled = true;
    // The core ends the export's worker; browsing has a worker of its own.
    this.core.cancelExports();
    this.#finish();
    this.say('Export cancelled', 'done');
  }

  #finish() {
    this.#running = null;
    this.fields.progress.hidden = true;
    this.#enable();
  }

  #progress(done, total) {
    const bar = this.fields.bar;
    if (total > 0) {
      bar.max = total;
      bar.value = done;
      this.fields.count.textContent = `${done} / ${total}`;
    } else {
      bar.removeAttribute('value');
      this.fields.count.textContent = '';
    }
  }

  #offer(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: typeOf(name) }));
    this.#urls.push(url);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = name;
    const item = document.createElement('li');
    item.append(link, ` (${sizeText(bytes.length)})`);
    this.fields.results.append(item);
  }

  #clearResults() {
    for (const url of this.#urls) URL.revokeObjectURL(url);
    this.#urls = [];
    this.fields.results.replaceChildren();
  }
}
