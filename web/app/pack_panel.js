// The Pack panel: a TBF, TGP or TAF file made in the page's core from
// pictures, or from a ZIP of frames with its list file, as noxatool pack
// makes it, handed over as a download. "Like the file on show" packs as
// `pack --like` does: its kind, VIDEO, palette and unread bytes. Files come
// from its choosers (files, or a folder) or dropped on it; the name and
// kind of the file made follow what was chosen: the file an export's list
// names, or a ZIP's or folder's name as the page's export makes it
// ("gem-taf.zip"), the file on show when it is that one. A ZIP is looked
// into for its list and its first picture, wherever they are in it.

import { grouped } from './numbers.js';
import { entryHead, zipEntries } from './zip_peek.js';

const kinds = {
  tgp: { extension: 'tgp', video: 0 },
  taf16: { extension: 'taf', video: 16 },
  taf19: { extension: 'taf', video: 19 },
  tbf: { extension: 'tbf', video: 0 },
};

// The file a name stands for, as the page's export names its ZIP and
// folder ("ball-tgp.zip", "ball-tgp", "ball.tgp"), a browser's number for
// a second download of it too ("ball-tgp (1).zip"): { stem, kind }, or
// null for a name that says no kind.
function madeFrom(name) {
  const found = /^(.+?)[-.](tbf|tgp|taf)(?: \(\d+\))?(\.zip)?$/i.exec(name);
  return found ? { stem: found[1], kind: found[2].toLowerCase() } : null;
}

// The file a list's text names after "Resource:", without its folders.
function sourceIn(text) {
  const line = /^Resource:(.*)$/m.exec(text);
  return line ? line[1].trim().split(/[\\/]/).pop() : '';
}

const listHead = 4096;  // the list's first lines, which name its file

async function listedSource(file) {
  return sourceIn(await file.slice(0, listHead).text().catch(() => ''));
}

const depth = (path) => path.split('/').length;
const byPath = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
const isList = (path) => /(^|\/)list\.txt$/i.test(path);
const isPng = (path) => /\.png$/i.test(path);

const pngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const pngHead = 26;  // through the header's colour type

// Whether `bytes` begin a PNG of palette indices (colour type 3), as the
// export of an 8-bit set writes its frames.
function indexedPng(bytes) {
  return bytes.length >= pngHead && pngSignature.every((b, i) => bytes[i] === b) && bytes[25] === 3;
}

// Whether the pictures chosen are an 8-bit set's: the first PNG among
// them, by its path.
async function indexedPictures(files) {
  try {
    const first = files.filter(({ path }) => isPng(path)).sort((a, b) => byPath(a.path, b.path))[0];
    return Boolean(first) && indexedPng(new Uint8Array(await first.file.slice(0, pngHead).arrayBuffer()));
  } catch {
    return false;
  }
}

// What a ZIP chosen says of the set it holds, whatever made it and in
// whatever order its entries come: the file its shallowest list names,
// and whether its first PNG (by path) is an 8-bit set's. Folders and
// macOS's resource forks are no pictures.
async function zipSays(zip) {
  const entries = (await zipEntries(zip)).filter(({ name }) =>
    !name.endsWith('/') && !name.startsWith('__MACOSX/') && !name.split('/').pop().startsWith('._'));
  const list = entries.filter(({ name }) => isList(name)).sort((a, b) => depth(a.name) - depth(b.name))[0];
  const picture = entries.filter(({ name }) => isPng(name)).sort((a, b) => byPath(a.name, b.name))[0];
  const source = list ? sourceIn(new TextDecoder('latin1').decode(await entryHead(zip, list, listHead))) : '';
  return { source, indexed: Boolean(picture) && indexedPng(await entryHead(zip, picture, pngHead)) };
}

function colourOf(hex) {
  return [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
}

export class PackPanel {
  #files = [];
  #url = null;

  constructor({ core, viewer, say, fields }) {
    Object.assign(this, { core, viewer, say, fields });
    // A folder's files come with their paths from it, so that its list
    // finds them.
    for (const input of [fields.input, fields.folder]) {
      input.addEventListener('change', () => {
        this.choose([...input.files].map((file) => ({ file, path: file.webkitRelativePath || file.name })));
        input.value = '';
      });
    }
    fields.button.addEventListener('click', () => this.pack());
  }

  // `files`: [{ file, path }], the path a folder's file has from it. What
  // was chosen is shown once the name and kind follow it.
  async choose(files) {
    this.#files = files;
    const { chosen, button } = this.fields;
    const folder = files.length > 0 && files.every(({ path }) => path.includes('/')) ? files[0].path.split('/')[0] : '';
    await this.#followChosen(files, folder);
    if (files !== this.#files) return;
    chosen.textContent = files.length === 0 ? '' : folder ? `${folder} (${files.length} files)`
      : files.length === 1 ? files[0].file.name : `${files.length} files`;
    button.disabled = files.length === 0;
  }

  // The name and kind of what was chosen: the list's file first, then a
  // ZIP's name, then the folder's; a ZIP's name that says no kind still
  // names the file. A TAF not on show is made of 8-bit frames (VIDEO 19)
  // when its pictures are indexed, as an 8-bit set's export is.
  async #followChosen(files, folder) {
    const lists = files.filter(({ path }) => isList(path));
    const list = lists.sort((a, b) => depth(a.path) - depth(b.path))[0];
    const zip = files.find(({ path }) => /\.zip$/i.test(path));
    const inZip = zip ? await zipSays(zip.file) : null;
    const source = list ? await listedSource(list.file) : inZip?.source ?? '';
    const made = madeFrom(source) ?? (zip && madeFrom(zip.file.name)) ?? (folder && madeFrom(folder)) ??
      (list && madeFrom(list.path.split('/').at(-2) ?? ''));
    const indexed = made?.kind === 'taf' && (inZip ? inZip.indexed : await indexedPictures(files));
    const { name, kind } = this.fields;
    if (files !== this.#files) return;
    if (!made) {
      if (zip) name.value = zip.file.name.replace(/\.zip$/i, '') || 'frames';
      return;
    }
    name.value = made.stem;
    const shown = this.viewer.model?.name ?? '';
    kind.value = shown.toLowerCase() === `${made.stem}.${made.kind}`.toLowerCase() ? 'like'
      : made.kind === 'taf' ? (indexed ? 'taf19' : 'taf16') : made.kind;
  }

  // What the fields ask for, as the core's pack() takes it.
  #request() {
    const { name, kind, coding, transparentOn, transparent, quantize } = this.fields;
    const stem = name.value.trim() || 'frames';
    const common = {
      coding: coding.value, transparent: transparentOn.checked ? colourOf(transparent.value) : null,
      quantize: quantize.checked,
    };
    if (kind.value !== 'like') {
      const { extension, video } = kinds[kind.value];
      return { output: `${stem}.${extension}`, video, ...common };
    }
    const model = this.viewer.model;
    if (!model) throw new Error('Open the file to pack like first');
    const extension = model.name.match(/\.(tbf|tgp|taf)$/i)?.[1] ?? model.container.toLowerCase();
    return { output: `${stem}.${extension}`, video: 0, like: model.file, ...common };
  }

  async pack() {
    const { button, results } = this.fields;
    if (this.#files.length === 0 || button.disabled) return;
    button.disabled = true;
    const label = button.textContent;
    try {
      const request = this.#request();
      // The worker reads the files themselves, in one pass, never the page.
      const files = this.#files.map(({ file, path }) => ({ name: path, bytes: file }));
      const made = await this.core.pack(files, {
        ...request,
        onProgress: (done, total) => { button.textContent = `Packing ${done} / ${total}`; },
      });
      this.#offer(made.name, made.bytes, made.lines);
      this.say(made.lines.join('; '), 'done');
    } catch (error) {
      results.replaceChildren();
      this.say(error instanceof Error ? error.message : String(error), 'bad');
    } finally {
      button.textContent = label;
      button.disabled = this.#files.length === 0;
    }
  }

  // The file as a link, which downloads it at once, and what was made, in
  // full below it.
  #offer(name, bytes, lines) {
    if (this.#url) URL.revokeObjectURL(this.#url);
    this.#url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = this.#url;
    link.download = name;
    link.textContent = name;
    const item = document.createElement('li');
    item.append(link, ` (${grouped(bytes.length)} bytes)`);
    for (const line of lines) {
      const said = document.createElement('p');
      said.className = 'small';
      said.textContent = line;
      item.append(said);
    }
    this.fields.results.replaceChildren(item);
    link.click();
  }
}
