// Getting the frames out: each export made by the core from the file on
// show, as noxatool makes it, with its progress and a Cancel, and handed to
// the browser as one download: several files go in one ZIP. One export runs
// at a time. The fields of each export are made from noxatool's option rows,
// as the window's Export dialog makes its own, so an option noxatool gains
// appears here too.

import { grouped } from './numbers.js';
import { messageOf } from './viewer.js';

const types = {
  png: 'image/png', webp: 'image/webp', gif: 'image/gif', zip: 'application/zip', json: 'application/json',
};
const typeOf = (name) => types[name.split('.').at(-1).toLowerCase()] ?? 'application/octet-stream';

export const stemOf = (name) => name.replace(/\.[^.]*$/, '') || name;
// The top folder of the frames' ZIP, as the core names it.
const zipFolderOf = (name) => (/\.[^.]+$/.test(name) ? name.replace(/\.([^.]+)$/, '-$1') : `${name}-frames`);

// The rows the page answers itself: where the files go (a download), the
// workers, progress and summary, replacing files, the palette alone (a
// button of its own), the transparent colour (one field for every export)
// and the file a copy stands for (the page exports the set it holds, named
// as its file).
const answeredByThePage = new Set([
  'output', 'jobs', 'progress', 'quiet', 'overwrite', 'palette', 'transparent', 'source',
]);

// Where the page's first value differs from noxatool's default: frames as
// PNG, which the browser shows, rather than the viewer's TGA files.
const pageFirstValues = { 'export-format': 'png' };

// "walk=0-7, jump=8-11, still=3": each tag's text, which the module reads as
// noxatool reads --tag (and names the first it cannot take).
export function parseTags(text) {
  return text.split(/[,;\s]+/).filter(Boolean);
}

// The value of an integer row's field: its text as noxatool takes it
// (digits alone, within the row's range), the row's default when empty, or
// `none` for a row without one; an Error in the row's own words otherwise.
export function wholeNumber(row, text, none = null) {
  const trimmed = text.trim();
  if (trimmed === '') return row.default ? Number(row.default) : none;
  const value = Number(trimmed);
  if (!/^\d+$/.test(trimmed) || value < row.lowest || value > row.highest) throw new Error(row.wrong);
  return value;
}

const sizeText = (bytes) => (bytes < 10240 ? `${bytes} bytes` : `${grouped(Math.round(bytes / 1024))} KB`);

// A field for the option row `row` of `command`, with its label; its help
// is its tooltip.
function fieldFor(command, name, row) {
  let field;
  if (row.kind === 'flag') {
    field = document.createElement('input');
    field.type = 'checkbox';
  } else if (row.choices) {
    field = document.createElement('select');
    const first = pageFirstValues[`${command}-${name}`] ?? row.default;
    for (const choice of row.choices) field.append(new Option(choice, choice, choice === first, choice === first));
  } else if (row.kind === 'integer') {
    field = document.createElement('input');
    field.type = 'number';
    field.min = String(row.lowest);
    field.max = String(row.highest);
    field.defaultValue = row.default;
    if (!row.default) field.placeholder = '(default)';
  } else {
    field = document.createElement('input');
    field.type = 'text';
    field.spellcheck = false;
    field.placeholder = row.repeatable ? `${row.valueName}, ...` : row.valueName;
  }
  field.id = `${command}-${name}`;
  field.dataset.option = name;
  field.title = row.repeatable ? `${row.help} Several go in one line with ',' between them.` : row.help;
  const label = document.createElement('label');
  if (row.kind === 'flag') {
    label.className = 'check';
    label.append(field, ` ${row.label}`);
  } else {
    label.append(`${row.label} `, field);
  }
  return label;
}

export class Exports {
  #running = null;  // { cancelled }
  #urls = [];
  #rows = null;  // noxatool's option rows, by command and name

  // `fields` holds the panel's elements; `viewer` the file on show;
  // `say(lines)` puts lines ([{ text, kind }]) on the page.
  constructor({ core, viewer, fields, say }) {
    Object.assign(this, { core, viewer, fields, say });
    for (const button of fields.panel.querySelectorAll('[data-export]')) {
      button.addEventListener('click', () => this.run(button.dataset.export));
    }
    fields.cancel.addEventListener('click', () => this.cancel());
    viewer.addEventListener('file', () => this.#enable());
    this.#enable();
    core.optionRows().then((rows) => this.#makeFields(rows), () => {});
  }

  // Each export's fields, in the order noxatool's help lists its options.
  #makeFields(rows) {
    this.#rows = rows;
    for (const box of this.fields.panel.querySelectorAll('[data-option-rows]')) {
      const command = box.dataset.optionRows;
      box.replaceChildren(...Object.entries(rows[command])
        .filter(([name]) => !answeredByThePage.has(name))
        .map(([name, row]) => fieldFor(command, name, row)));
    }
    this.fields.colour.title = rows.sheet.transparent.help;
    this.fields.colour.placeholder = rows.sheet.transparent.examples;
  }

  // The options of `command` as its fields hold them, by row name: a
  // flag's tick, a whole number (null when left out), else the text.
  #options(command) {
    const options = {};
    for (const field of this.fields.panel.querySelectorAll(`[data-option-rows="${command}"] [data-option]`)) {
      const row = this.#rows[command][field.dataset.option];
      if (row.kind === 'flag') options[field.dataset.option] = field.checked;
      else if (row.kind === 'integer' && !row.choices) options[field.dataset.option] = wholeNumber(row, field.value);
      else options[field.dataset.option] = field.value.trim();
    }
    return options;
  }

  // The transparent colour: the set's key colour (true) when its box is
  // ticked, else the colour given ([r, g, b], read by the core as noxatool
  // reads --transparent), else none.
  async #transparent() {
    if (this.fields.transparent.checked) return true;
    const text = this.fields.colour.value;
    if (!text.trim()) return false;
    return this.core.colour(text);
  }

  #enable() {
    const open = this.viewer.model !== null && !this.#running;
    for (const button of this.fields.panel.querySelectorAll('[data-export]')) {
      const needsFrames = button.dataset.export !== 'infoJson' && button.dataset.export !== 'palette';
      button.disabled = !open || (needsFrames && this.viewer.frameCount === 0);
    }
  }

  // What each export makes: { name, bytes }, from the file's model and the
  // panel's choices; `warn(lines)` takes what noxatool would warn of.
  #makers = {
    framePng: async (model) => {
      const index = this.viewer.frameIndex;
      const bytes = await this.core.framePng(model.file, index, { transparent: await this.#transparent() });
      return { name: `${stemOf(model.name)}-${index}.png`, bytes };
    },
    // Named as its top folder ("ball.tgp" gives ball-tgp.zip), so that files
    // of one stem and different kinds give different ZIPs.
    framesZip: async (model, onProgress, warn) => {
      const options = this.#options('export');
      const transparent = await this.#transparent();
      const bytes = await this.core.framesZip(model.file, {
        format: options.format, frames: options.frames, nameWidth: options['name-width'] ?? 0, transparent,
        onProgress, onWarnings: warn,
      });
      return { name: `${zipFolderOf(model.name)}${options.format === 'tga' ? '-tga' : ''}.zip`, bytes };
    },
    palette: async (model) => {
      const extension = this.fields.paletteKind.value;
      return { name: `${stemOf(model.name)}${extension}`, bytes: await this.core.paletteFile(model.file, extension) };
    },
    // The sheet and its map (and a split sheet's parts) in one ZIP.
    sheet: async (model, onProgress, warn) => {
      const options = this.#options('sheet');
      const { files, warnings } = await this.core.sheet(model.file, {
        layout: options['json-format'], image: this.fields.sheetImage.value, fps: options.fps,
        tags: parseTags(options.tag), maxSize: options['max-size'] ?? 0, nameWidth: options['name-width'] ?? 0,
        frames: options.frames, columns: options.columns, padding: options.padding,
        transparent: await this.#transparent(), zipped: true, onProgress,
      });
      warn(warnings);
      return files[0];
    },
    anim: async (model, onProgress, warn) => {
      const options = this.#options('anim');
      const format = this.fields.animFormat.value;
      const bytes = await this.core.anim(model.file, {
        format, fps: options.fps, loop: options.loop, scale: options.scale, frames: options.frames,
        dither: options.dither, transparent: await this.#transparent(), onProgress, onWarnings: warn,
      });
      // "-anim" keeps an animated WebP apart from a WebP sheet of the same file.
      return { name: `${stemOf(model.name)}-anim.${format}`, bytes };
    },
    infoJson: async (model) => {
      const info = await this.core.info(model.file);
      return { name: `${model.name}.info.json`, bytes: new TextEncoder().encode(`${JSON.stringify([info], null, 4)}\n`) };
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
    // noxatool's warnings, said after the line that the file was made.
    const warnings = [];
    const warn = (lines) => warnings.push(...lines.map((line) => ({ text: `${model.name}: ${line}`, kind: 'warn' })));
    try {
      if (!this.#rows) this.#makeFields(await this.core.optionRows());
      const file = await this.#makers[kind](model, onProgress, warn);
      if (job.cancelled) return;
      this.#offer(file.name, file.bytes).click();
      // Every warning is listed under the file; the line at the bottom
      // holds a few.
      for (const { text } of warnings) this.#listed(text, 'warn');
      const shown = warnings.length <= 2 ? warnings : [warnings[0],
        { text: `${model.name}: and ${warnings.length - 1} more warnings, listed under Export`, kind: 'warn' }];
      this.say([{ text: `${file.name}: made`, kind: 'done' }, ...shown]);
    } catch (error) {
      if (!job.cancelled) this.say([{ text: messageOf(error, model.name), kind: 'bad' }]);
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
    this.say([{ text: 'Export cancelled', kind: 'done' }]);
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

  // The file as a link, kept below the panel for another download; returns the link.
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
    return link;
  }

  #listed(text, kind) {
    const item = document.createElement('li');
    item.className = kind;
    item.textContent = text;
    this.fields.results.append(item);
  }

  #clearResults() {
    for (const url of this.#urls) URL.revokeObjectURL(url);
    this.#urls = [];
    this.fields.results.replaceChildren();
  }
}
