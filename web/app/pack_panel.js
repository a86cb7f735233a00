// The Pack panel: a TBF, TGP or TAF file made in the page's core from
// pictures, or from a ZIP of frames with its list file, as noxatool pack
// makes it, handed over as a download. "Like the file on show" packs as
// `pack --like` does: its kind, VIDEO, palette and unread bytes. Files come
// from its choosers (files, or a folder) or dropped on it; the name and
// kind of the file made follow what was chosen: the file an export's list
// names, or a ZIP's or folder's name as the page's export makes it
// ("gem-taf.zip"), the file on show when it is that one.

import { grouped } from './numbers.js';

const kinds = {
  tgp: { extension: 'tgp', video: 0 },
  taf16: { extension: 'taf', video: 16 },
  taf19: { extension: 'taf', video: 19 },
  tbf: { extension: 'tbf', video: 0 },
};

// The file a name stands for, as the page's export names its ZIP and
// folder ("ball-tgp.zip", "ball-tgp", "ball.tgp"): { stem, kind }, or
// null for a name that says no kind.
function madeFrom(name) {
  const found = /^(.+?)[-.](tbf|tgp|taf)(\.zip)?$/i.exec(name);
  return found ? { stem: found[1], kind: found[2].toLowerCase() } : null;
}

// The file a list names after "Resource:", without its folders.
async function listedSource(file) {
  const text = await file.slice(0, 4096).text().catch(() => '');
  const line = /^Resource:(.*)$/m.exec(text);
  return line ? line[1].trim().split(/[\\/]/).pop() : '';
}

const depth = (path) => path.split('/').length;

const pngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

// Whether `bytes` begin a PNG of palette indices (colour type 3), as the
// export of an 8-bit set writes its frames.
function indexedPng(bytes) {
  return bytes.length >= 26 && pngSignature.every((b, i) => bytes[i] === b) && bytes[25] === 3;
}

// The first bytes of the first entry of a ZIP archive, when it is a PNG:
// stored (as the page's export stores them) or deflated.
async function firstZipPng(zip) {
  const head = new Uint8Array(await zip.slice(0, 30).arrayBuffer());
  const view = new DataView(head.buffer);
  if (head.length < 30 || view.getUint32(0, true) !== 0x04034b50) return new Uint8Array(0);
  const method = view.getUint16(8, true), packed = view.getUint32(18, true);
  const nameLength = view.getUint16(26, true), extraLength = view.getUint16(28, true);
  const name = new TextDecoder().decode(new Uint8Array(await zip.slice(30, 30 + nameLength).arrayBuffer()));
  if (!/\.png$/i.test(name)) return new Uint8Array(0);
  const data = zip.slice(30 + nameLength + extraLength, 30 + nameLength + extraLength + (method === 0 ? 26 : packed));
  if (method === 0) return new Uint8Array(await data.arrayBuffer());
  if (method !== 8) return new Uint8Array(0);
  const reader = data.stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const { value } = await reader.read();
  reader.cancel().catch(() => {});
  return value ?? new Uint8Array(0);
}

// Whether the pictures chosen are an 8-bit set's: the first PNG among
// them (by its path), or the first entry of a ZIP chosen.
async function indexedPictures(files, zip) {
  try {
    if (zip) return indexedPng(await firstZipPng(zip.file));
    const first = files.filter(({ path }) => /\.png$/i.test(path)).sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0))[0];
    return Boolean(first) && indexedPng(new Uint8Array(await first.file.slice(0, 26).arrayBuffer()));
  } catch {
    return false;
  }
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
    const lists = files.filter(({ path }) => /(^|\/)list\.txt$/i.test(path));
    const list = lists.sort((a, b) => depth(a.path) - depth(b.path))[0];
    const zip = files.find(({ path }) => /\.zip$/i.test(path));
    const source = list ? await listedSource(list.file) : '';
    const made = madeFrom(source) ?? (zip && madeFrom(zip.file.name)) ?? (folder && madeFrom(folder)) ??
      (list && madeFrom(list.path.split('/').at(-2) ?? ''));
    const indexed = made?.kind === 'taf' && (await indexedPictures(files, zip));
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
