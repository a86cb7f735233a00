// The palette of an 8-bit set: 256 swatches, 16 to a row, in true colour;
// the pointer over one names its index and colour.

import { colourWords } from './information.js';

const columns = 16;

export class PaletteView {
  #palette = null;

  constructor({ box, canvas, entry }) {
    Object.assign(this, { box, canvas, entry });
    this.swatch = canvas.width / columns;
    canvas.addEventListener('pointermove', (event) => this.#name(this.#indexAt(event)));
    canvas.addEventListener('pointerleave', () => this.#name(-1));
  }

  // `palette`: 768 bytes of red, green, blue, or null for a set without one.
  show(palette) {
    this.#palette = palette;
    this.box.hidden = !palette;
    this.entry.textContent = '';
    if (!palette) return;
    const context = this.canvas.getContext('2d');
    for (let index = 0; index < 256; ++index) {
      const [red, green, blue] = palette.subarray(3 * index, 3 * index + 3);
      context.fillStyle = `rgb(${red}, ${green}, ${blue})`;
      context.fillRect((index % columns) * this.swatch, Math.floor(index / columns) * this.swatch, this.swatch, this.swatch);
    }
  }

  #indexAt(event) {
    const box = this.canvas.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) / box.width) * columns);
    const row = Math.floor(((event.clientY - box.top) / box.height) * columns);
    return column >= 0 && column < columns && row >= 0 && row < columns ? row * columns + column : -1;
  }

  #name(index) {
    if (!this.#palette || index < 0) {
      this.entry.textContent = '';
      return;
    }
    this.entry.textContent = `Palette index ${index}: ${colourWords(this.#palette.subarray(3 * index, 3 * index + 3))}`;
  }
}
