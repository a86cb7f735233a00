// The lines along the bottom: what is wrong with the file on show, which
// stay while it is on show, and a note of what was last done (with what
// noxatool would warn of while doing it).

export class Messages {
  #fileLines = [];
  #notes = [];

  constructor(list) { this.list = list; }

  // `lines`: [{ text, kind }] with kind 'bad' or 'warn'.
  setFileLines(lines) {
    this.#fileLines = lines;
    this.#render();
  }

  note(text, kind = 'done') {
    this.notes([{ text, kind }]);
  }

  // A note of several lines, [{ text, kind }].
  notes(lines) {
    this.#notes = lines;
    this.#render();
  }

  // The note of another file goes when the next file comes.
  clearNote() {
    this.#notes = [];
    this.#render();
  }

  // A refused step ("has no frame 2.5") goes at the next step that works:
  // left, it would read as if the frame now on show were refused.
  clearRefusal() {
    if (this.#notes.length !== 1 || this.#notes[0].kind !== 'warn') return;
    this.#notes = [];
    this.#render();
  }

  #render() {
    const lines = [...this.#fileLines, ...this.#notes];
    this.list.replaceChildren(...lines.map(({ text, kind }) => {
      const item = document.createElement('li');
      item.className = kind;
      item.textContent = text;
      item.title = text;
      return item;
    }));
  }
}
