// Every frame of the set as a small picture; a click or Enter shows it.
// Shift and Ctrl clicks select several frames, for the editing commands,
// as does a long press on a touch screen (which has neither key): it adds
// the frame to the selection or takes it out. Dragging frames onto another
// moves them there. A frame selected is a button pressed.
// Only the rows in sight have cells, and only their pictures are made, one
// decode at a time, in the order they came into sight, so a set of 32,767
// frames opens its overview as fast as one of eight.

const cell = { width: 80, height: 96 };
const pictureSide = 72;
// Larger frames are named by their size alone: a picture of a few dozen
// pixels is not worth decoding tens of megabytes for.
const largestPictured = 1 << 22;
const picturesKept = 1500;
// What a drag of frames carries: the frames' numbers.
const framesType = 'application/x-noxa-frames';
// A touch held this long without moving further than `longPressSlop`
// pixels toggles its frame in the selection.
const longPressMs = 500;
const longPressSlop = 10;

// The size a width x height frame is drawn at in its cell.
export function pictureSize(width, height) {
  const scale = Math.min(pictureSide / width, pictureSide / height);
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

export class Overview {
  #model = null;
  #count = 0;
  #current = -1;
  #shown = false;
  #columns = 0;
  #cells = new Map();     // frame index -> its cell, for the rows in sight
  #pictures = new Map();  // frame index -> ImageBitmap, or a string saying why there is none
  #queue = [];
  #busy = false;
  #pending = false;
  #selected = new Set();
  #anchor = -1;  // where a Shift click's range starts
  #press = null;  // the touch held on a frame: { index, x, y, timer, toggled }

  // `show(index, click)` shows a frame in the view; `move(frames, before)`
  // moves the frames dragged before frame `before`; `selectionChanged()`
  // is told when the frames selected change.
  constructor({ scroller, space, core, show, move = () => {}, selectionChanged = () => {} }) {
    Object.assign(this, { scroller, space, core, show, move, selectionChanged });
    scroller.addEventListener('scroll', () => this.#soon());
    new ResizeObserver(() => this.#soon()).observe(scroller);
  }

  // The frames selected, in frame order; none but the frame on show when
  // nothing else is selected.
  get selected() {
    const frames = [...this.#selected].filter((index) => index < this.#count).sort((a, b) => a - b);
    return frames.length > 0 ? frames : this.#current >= 0 ? [this.#current] : [];
  }

  // A model of the same file (a change to it) keeps the place scrolled to.
  setFile(model) {
    const sameFile = Boolean(model && this.#model && model.file === this.#model.file);
    this.#selected.clear();
    this.#endPress();
    for (const cellElement of this.#cells.values()) cellElement.remove();
    for (const picture of this.#pictures.values()) picture.close?.();
    this.#cells.clear();
    this.#pictures.clear();
    this.#queue = [];
    this.#model = model;
    this.#count = model ? model.frameCount : 0;
    this.#current = -1;
    if (!sameFile) this.scroller.scrollTop = 0;
    this.#soon();
  }

  #select(index, event) {
    if (event?.shiftKey && this.#anchor >= 0) {
      this.#selected.clear();
      const [from, to] = [Math.min(this.#anchor, index), Math.max(this.#anchor, index)];
      for (let frame = from; frame <= to; ++frame) this.#selected.add(frame);
    } else if (event?.ctrlKey || event?.metaKey || event === 'toggle') {
      if (this.#selected.size === 0 && this.#current >= 0) this.#selected.add(this.#current);
      if (this.#selected.has(index)) this.#selected.delete(index);
      else this.#selected.add(index);
      this.#anchor = index;
    } else {
      this.#selected = new Set([index]);
      this.#anchor = index;
    }
    this.#markSelected();
  }

  #markSelected() {
    for (const [frame, cellElement] of this.#cells) cellElement.setAttribute('aria-pressed', String(this.#selected.has(frame)));
    this.selectionChanged();
  }

  // A touch held on frame `index` toggles it in the selection; the click
  // that follows the touch's end then does nothing more.
  #startPress(index, event) {
    this.#endPress();
    if (event.pointerType !== 'touch' || !event.isPrimary) return;
    const press = { index, x: event.clientX, y: event.clientY, toggled: false };
    press.timer = setTimeout(() => {
      press.toggled = true;
      this.#select(index, 'toggle');
    }, longPressMs);
    this.#press = press;
  }

  #movePress(event) {
    const press = this.#press;
    if (press && !press.toggled && Math.hypot(event.clientX - press.x, event.clientY - press.y) > longPressSlop) this.#endPress();
  }

  #endPress() {
    if (this.#press) clearTimeout(this.#press.timer);
    this.#press = null;
  }

  // Whether the click now coming is the end of a long press (and so used).
  #pressUsed(index) {
    const used = this.#press?.toggled === true && this.#press.index === index;
    this.#endPress();
    return used;
  }

  setShown(shown) {
    this.#shown = shown;
    if (!shown) return;
    this.#render();
    if (this.#current >= 0) this.#bringIntoSight(this.#current);
  }

  get shown() { return this.#shown; }

  // A selection of one frame follows the frame on show.
  setCurrent(index) {
    this.#cells.get(this.#current)?.removeAttribute('aria-current');
    if (this.#selected.size <= 1) {
      this.#cells.get([...this.#selected][0])?.setAttribute('aria-pressed', 'false');
      this.#selected = new Set([index]);
      this.#cells.get(index)?.setAttribute('aria-pressed', 'true');
      this.#anchor = index;
      this.selectionChanged();
    }
    this.#current = index;
    this.#cells.get(index)?.setAttribute('aria-current', 'true');
    if (this.#shown && this.#columns > 0) this.#bringIntoSight(index);
  }

  #bringIntoSight(index) {
    const top = Math.floor(index / this.#columns) * cell.height;
    const { scrollTop, clientHeight } = this.scroller;
    if (top < scrollTop) this.scroller.scrollTop = top;
    else if (top + cell.height > scrollTop + clientHeight) this.scroller.scrollTop = top + cell.height - clientHeight;
  }

  #soon() {
    if (this.#pending) return;
    this.#pending = true;
    requestAnimationFrame(() => {
      this.#pending = false;
      this.#render();
    });
  }

  #render() {
    if (!this.#shown) return;
    const columns = Math.max(1, Math.floor(this.scroller.clientWidth / cell.width));
    this.space.style.height = `${Math.ceil(this.#count / columns) * cell.height}px`;
    const { scrollTop, clientHeight } = this.scroller;
    const first = Math.max(0, Math.floor(scrollTop / cell.height) - 1) * columns;
    const end = Math.min(this.#count, (Math.ceil((scrollTop + clientHeight) / cell.height) + 1) * columns);
    for (const [index, cellElement] of this.#cells) {
      if (index < first || index >= end) {
        cellElement.remove();
        this.#cells.delete(index);
      } else if (columns !== this.#columns) {
        this.#place(cellElement, index, columns);
      }
    }
    this.#columns = columns;
    this.#queue = [];
    for (let index = first; index < end; ++index) {
      if (!this.#cells.has(index)) {
        this.#cells.set(index, this.#makeCell(index, columns));
        this.#paint(index);
      }
      if (!this.#pictures.has(index)) this.#queue.push(index);
    }
    this.#drain();
  }

  #place(cellElement, index, columns) {
    cellElement.style.left = `${(index % columns) * cell.width}px`;
    cellElement.style.top = `${Math.floor(index / columns) * cell.height}px`;
  }

  #makeCell(index, columns) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'thumb';
    button.dataset.frame = String(index);
    button.title = `Frame ${index}`;
    if (index === this.#current) button.setAttribute('aria-current', 'true');
    button.setAttribute('aria-pressed', String(this.#selected.has(index)));
    button.draggable = true;
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 0;
    const label = document.createElement('span');
    label.textContent = String(index);
    button.append(canvas, label);
    button.addEventListener('pointerdown', (event) => this.#startPress(index, event));
    button.addEventListener('pointermove', (event) => this.#movePress(event));
    button.addEventListener('pointercancel', () => this.#endPress());
    // A long press opens no menu of the browser's over the frame.
    button.addEventListener('contextmenu', (event) => {
      if (this.#press) event.preventDefault();
    });
    button.addEventListener('click', (event) => {
      if (this.#pressUsed(index)) return;
      this.#select(index, event);
      if (!event.shiftKey && !event.ctrlKey && !event.metaKey) this.show(index, event);
    });
    button.addEventListener('dragstart', (event) => {
      if (!this.#selected.has(index)) this.#select(index);
      event.dataTransfer.setData(framesType, this.selected.join(','));
      event.dataTransfer.effectAllowed = 'move';
    });
    button.addEventListener('dragover', (event) => {
      if (!event.dataTransfer.types.includes(framesType)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
    });
    // Dropped on a frame's right half, the frames go after it.
    button.addEventListener('drop', (event) => {
      const frames = event.dataTransfer.getData(framesType);
      if (!frames) return;
      event.preventDefault();
      event.stopPropagation();
      const after = event.offsetX > button.clientWidth / 2 ? 1 : 0;
      this.move(frames.split(',').map(Number), index + after);
    });
    this.#place(button, index, columns);
    this.space.append(button);
    return button;
  }

  #paint(index) {
    const button = this.#cells.get(index);
    const picture = this.#pictures.get(index);
    if (!button || picture === undefined) return;
    const canvas = button.querySelector('canvas');
    if (typeof picture === 'string') {
      button.title = `Frame ${index}: ${picture}`;
      button.querySelector('span').textContent = `${index}: ${picture}`;
      return;
    }
    canvas.width = picture.width;
    canvas.height = picture.height;
    canvas.getContext('2d').drawImage(picture, 0, 0);
  }

  async #drain() {
    if (this.#busy) return;
    this.#busy = true;
    try {
      while (this.#queue.length > 0) {
        const index = this.#queue.shift();
        if (!this.#cells.has(index) || this.#pictures.has(index)) continue;
        const model = this.#model;
        const picture = await this.#makePicture(model, index);
        if (model !== this.#model) continue;
        this.#keep(index, picture);
        this.#paint(index);
      }
    } finally {
      this.#busy = false;
    }
  }

  async #makePicture(model, index) {
    const width = model.frameSizes[2 * index], height = model.frameSizes[2 * index + 1];
    if (width * height > largestPictured) return `${width} x ${height}`;
    try {
      const frame = await this.core.frame(model.file, index);
      if (frame.width <= 0 || frame.height <= 0) return 'no pixels';
      const size = pictureSize(frame.width, frame.height);
      const enlarged = size.width >= frame.width;
      return await createImageBitmap(new ImageData(frame.rgba, frame.width, frame.height), {
        resizeWidth: size.width, resizeHeight: size.height, resizeQuality: enlarged ? 'pixelated' : 'medium',
      });
    } catch (error) {
      return error instanceof Error ? error.message : String(error);
    }
  }

  #keep(index, picture) {
    this.#pictures.set(index, picture);
    if (this.#pictures.size <= picturesKept) return;
    for (const [old, oldPicture] of this.#pictures) {
      if (this.#cells.has(old)) continue;
      oldPicture.close?.();
      this.#pictures.delete(old);
      if (this.#pictures.size <= picturesKept) break;
    }
  }
}
