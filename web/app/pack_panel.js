// The Pack panel: a TBF, TGP or TAF file made in the page's core from
// pictures, or from a ZIP of frames with its list file, as noxatool pack
// makes it, handed over as a download. "Like the file on show" packs as
// `pack --like` does: its kind, VIDEO, palette and unread bytes.

import { grouped } from './numbers.js';

const kinds = {
  tgp: { extension: 'tgp', video: 0 },
  taf16: { extension: 'taf', video: 16 },
  taf19: { extension: 'taf', video: 19 },
  tbf: { extension: 'tbf', video: 0 },
};

// A ZIP's name less what the page's export adds ("ball-tgp.zip" gives "ball").
function stemOf(name) {
  return name.replace(/\.zip$/i, '').replace(/[-.](tbf|tgp|taf)$/i, '') || 'frames';
}

function colourOf(hex) {
  return [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
}

export class PackPanel {
  #files = [];
  #url = null;

  constructor({ core, viewer, say, fields }) {
    Object.assign(this, { core, viewer, say, fields });
    fields.input.addEventListener('change', () => {
      this.#choose([...fields.input.files]);
      fields.input.value = '';
    });
    fields.button.addEventListener('click', () => this.pack());
  }

  #choose(files) {
    this.#files = files;
    const { chosen, button, name } = this.fields;
    chosen.textContent = files.length === 0 ? '' : files.length === 1 ? files[0].name : `${files.length} files`;
    button.disabled = files.length === 0;
    const zip = files.find((file) => /\.zip$/i.test(file.name));
    if (zip) name.value = stemOf(zip.name);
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
      const files = this.#files.map((file) => ({ name: file.name, bytes: file }));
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
