// The lines along the bottom: what is wrong with the file on show, which
// stay while it is on show, and one note of what was last done.

export class Messages {
  #fileLines = [];
  #note = null;

  constructor(list) { this.list = list; }

  // `lines`: [{ text, kind }] with kind 'bad' or 'warn'.
  setFileLines(lines) {
    this.#fileLines = lines;
    this.#render();
  }

  note(text, kind = 'done') {
    this.#note = { text, kind };
    this.#render();
  }

  // The note of another file goes when the next file comes.
  clearNote() {
    this.#note = null;
    this.#render();
  }

  // A refused step ("has no frame 2.5") goes at the next step that works:
  // left, it would read as if the frame now on show were refused.
  clearRefusal() {
    if (this.#note?.kind !== 'warn') return;
    this.#note = null;
    this.#render();
  }

  #render() {
    const lines = this.#note ? [...this.#fileLines, this.#note] : this.#fileLines;
    this.list.replaceChildren(...lines.map(({ text, kind }) => {
      const item = document.createElement('li');
      item.className = kind;
      item.textContent = text;
      item.title = text;
      return item;
    }));
  }
}
