// The view: the frame's own pixels in a canvas of the frame's size, shown
// at the view's top-left corner at the zoom asked for with sharp pixels;
// the status line over it at the view's corner, whatever the scroll; what
// lies behind the frame filling the view.

export const enlargeLimit = 150;  // the automatic size: one half larger when a side is this or less

// The frame's size on screen, in CSS pixels. `zoom` is { mode: 'automatic' |
// 'factor' | 'fit', factor }; `room` the view's inner size, for fit.
export function shownSize(width, height, zoom, room) {
  if (width <= 0 || height <= 0) return { width: 0, height: 0 };
  switch (zoom.mode) {
    case 'factor':
      return { width: width * zoom.factor, height: height * zoom.factor };
    case 'fit': {
      const scale = Math.min(Math.max(1, room.width) / width, Math.max(1, room.height) / height);
      return { width: Math.max(1, Math.trunc(width * scale)), height: Math.max(1, Math.trunc(height * scale)) };
    }
    default: {
      const scale = width <= enlargeLimit || height <= enlargeLimit ? 1.5 : 1;
      return { width: Math.trunc(width * scale), height: Math.trunc(height * scale) };
    }
  }
}

export class FrameView {
  zoom = { mode: 'automatic', factor: 1 };
  #size = { width: 0, height: 0 };

  constructor({ view, scroll, canvas, statusLine }) {
    Object.assign(this, { view, scroll, canvas, statusLine });
    this.context = canvas.getContext('2d');
    new ResizeObserver(() => { if (this.zoom.mode === 'fit') this.#layout(); }).observe(scroll);
  }

  // Draws `frame` ({ width, height, rgba }), or nothing. Throws when the
  // browser has no canvas that large.
  show(frame) {
    const width = frame ? frame.width : 0, height = frame ? frame.height : 0;
    this.#size = { width, height };
    // A canvas given its own size again is made anew; one of the same size
    // is simply drawn over, as every pixel is.
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    if (width > 0 && height > 0) {
      this.context.putImageData(new ImageData(frame.rgba, width, height), 0, 0);
    }
    this.#layout();
  }

  // The same text again leaves the line alone: a new text is laid out again.
  setStatus(text) {
    if (this.statusLine.textContent !== text) this.statusLine.textContent = text;
  }
  setStatusShown(shown) { this.statusLine.hidden = !shown; }

  setBackdrop(kind, colour) {
    this.view.classList.toggle('checkerboard', kind === 'checkerboard');
    this.view.style.backgroundColor = kind === 'colour' ? colour : kind === 'black' ? '#000000' : '';
  }

  setZoom(mode, factor = 1) {
    this.zoom = { mode, factor };
    this.#layout();
  }

  // Only fit reads the view's size: a read of the layout just after the page
  // changed makes the browser lay it out there and then, before the frame
  // can be painted.
  #layout() {
    const room = this.zoom.mode === 'fit' ? { width: this.scroll.clientWidth, height: this.scroll.clientHeight } : null;
    const { width, height } = shownSize(this.#size.width, this.#size.height, this.zoom, room);
    if (this.canvas.style.width !== `${width}px`) this.canvas.style.width = `${width}px`;
    if (this.canvas.style.height !== `${height}px`) this.canvas.style.height = `${height}px`;
  }
}
