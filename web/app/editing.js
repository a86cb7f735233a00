// Changing the file on show, as the window's Edit menu does, through the
// core's editing model (the one noxatool edit uses): replace, insert,
// delete, duplicate, move and reverse frames, palettes applied or tried,
// undo and redo, and Save. The core refuses what it cannot take with its
// own line, which the page shows as it is.
//
// The core's model knows which state of each open file's set is the one
// saved, through undo and redo; the page asks it (the model's
// `edit.saved`) and keeps no count of its own. A file with unsaved changes
// stays open while another file is on show, is marked in the file list,
// and leaving the page or opening other files asks first.
//
// Pictures with clear pixels take the colour of the Transparent colour
// field, read and given as noxatool edit's --transparent; with the field
// empty they are refused, as noxatool refuses them.

import { afterPaint, measurePainted } from './after_paint.js';
import { saveFile, saveFileAs, savesAs, saveWayText } from './saving.js';

const pictureName = /\.(png|tga|webp)$/i;

export class Editing {
  #lossTold = new Set();  // file ids whose save was warned of its losses
  #letGo = new Set();     // file ids whose changes the user let go, to be closed
  #tried = null;        // { name, bytes } of the palette on trial
  #busy = false;

  // `selected()`: the frames the commands change (the overview's
  // selection, or the frame on show); `say(text, kind)`: a line at the
  // bottom, which `clearSaid()` takes away; `changedFiles()`: called when
  // the unsaved marks change.
  constructor({ core, viewer, selected, say, clearSaid = () => {}, changedFiles, fields }) {
    Object.assign(this, { core, viewer, selected, say, clearSaid, changedFiles, fields });
    viewer.keepOpen = (model) => this.#unsaved(model);
    // A change's buttons follow once its frame is painted.
    viewer.addEventListener('file', () => (viewer.changing ? afterPaint(() => this.#refresh()) : this.#refresh()));
    core.onRemade = (remade) => this.#remade(remade);
    this.#wire(fields);
    // The field is named, suggests colours, and its values are read, as
    // noxatool edit's option.
    core.optionRows().then(({ edit: { transparent } }) => {
      fields.transparent.title = transparent.help;
      fields.transparent.placeholder = transparent.examples;
      fields.transparent.labels[0]?.firstChild.replaceWith(`${transparent.label} `);
    }, () => {});
    window.addEventListener('beforeunload', (event) => {
      if (this.unsavedNames().length === 0) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  unsaved(fileId) {
    return this.#unsaved(this.viewer.openModels.find((model) => model.file === fileId));
  }

  // Whether the model of an open file says its set is not the one saved,
  // unless the user let its changes go.
  #unsaved(model) {
    return model?.edit?.saved === false && !this.#letGo.has(model.file);
  }

  // The names of the open files with changes not saved.
  unsavedNames() {
    return this.viewer.openModels.filter((model) => this.unsaved(model.file)).map((model) => model.name);
  }

  // Before the files open are replaced by others: true when nothing would
  // be lost, or the user lets the changes go.
  mayDropChanges() {
    const names = this.unsavedNames();
    if (names.length === 0) return true;
    const ok = window.confirm(`The changes to ${names.join(', ')} are not saved. Drop them?`);
    if (ok) for (const model of this.viewer.openModels) this.#letGo.add(model.file);
    return ok;
  }

  // ---- The commands. `start`, where given, is when the user asked (an
  // event's timeStamp), from which the page measures the change shown.

  replace(picture, start) {
    const index = this.selected()[0] ?? this.viewer.frameIndex;
    return this.#change('replace', { index, picture }, { colours: true, clear: true, index, start });
  }

  insert(pictures) {
    const frames = this.selected();
    const before = frames.length > 0 ? frames[frames.length - 1] + 1 : this.viewer.frameCount;
    return this.#change('insert', { before, pictures }, { colours: true, clear: true, index: before });
  }

  delete() {
    const frames = this.selected();
    return this.#change('delete', { list: frames.join(',') }, { index: frames[0] ?? 0 });
  }

  duplicate() {
    const frames = this.selected();
    return this.#change('duplicate', { list: frames.join(',') }, { index: (frames[0] ?? 0) + 1 });
  }

  // "7-9:0": the frames, then the frame they go before.
  move(text) {
    const to = Number(text.slice(text.lastIndexOf(':') + 1));
    return this.#change('move', { text }, { index: Number.isInteger(to) ? to : this.viewer.frameIndex });
  }

  reverse(text) {
    return this.#change('reverse', { text });
  }

  palette(palette, keepColours) {
    return this.#change('palette', { palette, keepColours }, { colours: true });
  }

  // A sheet's JSON and the pictures it names, chosen together.
  fromSheet(files) {
    const map = files.find((file) => /\.json$/i.test(file.name));
    if (!map) {
      this.say('Choose a sheet\'s JSON with its pictures', 'bad');
      return Promise.resolve(false);
    }
    return this.#change('fromSheet', { map, pictures: files.filter((file) => file !== map) }, { colours: true, clear: true });
  }

  undo(start) {
    return this.#change('undo', {}, { step: -1, start });
  }

  redo(start) {
    return this.#change('redo', {}, { step: +1, start });
  }

  async tryPalette(palette) {
    const { model } = this.viewer;
    if (!model) return;
    try {
      const tried = await this.core.tryPalette(model.file, palette);
      this.#tried = palette;
      await this.viewer.changed(tried);
    } catch (error) {
      this.say(error.message, 'bad');
    }
  }

  async backFromPalette() {
    const { model } = this.viewer;
    this.#tried = null;
    if (!model) return;
    await this.viewer.changed(await this.core.backPalette(model.file));
  }

  async applyTriedPalette(keepColours) {
    const palette = this.#tried;
    if (!palette) return;
    await this.backFromPalette();
    await this.palette(palette, keepColours);
  }

  async save({ as = false } = {}) {
    const { model } = this.viewer;
    const file = this.viewer.files[this.viewer.fileIndex];
    if (!model || !file) return;
    const lost = model.edit?.lostOnSave ?? [];
    // What a save of a damaged file cannot keep is said before it is
    // lost, once for each file; a save declined writes nothing.
    if (lost.length > 0 && !this.#lossTold.has(model.file)) {
      const text = `${file.name} was read with problems; a save writes it whole, and cannot keep:\n${lost.join('\n')}\n\nSave it?`;
      if (!(await this.ask(text, 'Save'))) {
        this.clearSaid();
        return;
      }
      this.#lossTold.add(model.file);
    }
    const start = performance.now();
    try {
      const bytes = await this.core.editedBytes(model.file);
      let line, saved;
      if (as) {
        saved = await saveFileAs(file, bytes, { waiting: () => this.#waitingForLeave(file) });
        if (!saved) return;
        line = `${saved.name}: saved`;
      } else {
        ({ line, file: saved } = await saveFile(file, bytes, {
          waiting: () => this.#waitingForLeave(file),
          // Another program's change is never written over unasked.
          replaceChanged: () => this.ask(`${file.name} was changed by another program since it was read. ` +
            'Replace it with the set shown here?', 'Replace'),
          replaceDeleted: () => this.ask(`${file.name} was deleted by another program. Save the set shown here as ${file.name}?`,
            'Save'),
        }));
        if (!saved) {
          this.clearSaid();
          return;
        }
      }
      // The set as it stands is the one on disk: the model is told.
      // (Should the core fail to hear it, the file stays marked unsaved.)
      const marked = await this.core.edit(model.file, 'saved').catch(() => null);
      if (marked?.model) model.edit = marked.model.edit;
      performance.measure('noxa: saved', { start });
      if (saved !== file) this.viewer.renameShown(saved);
      this.say(line, 'done');
    } catch (error) {
      this.say(`${file.name}: not saved (${error.message}); the file is as it was`, 'bad');
    }
    this.#refresh();
  }

  // A question with a yes (`yes` its button's words) and Cancel, Cancel
  // the default; resolves true for yes.
  ask(text, yes) {
    const { ask, askText, askYes } = this.fields;
    askText.textContent = text;
    askYes.textContent = yes;
    return new Promise((resolve) => {
      ask.addEventListener('close', () => resolve(ask.returnValue === 'yes'), { once: true });
      ask.returnValue = '';
      ask.showModal();
    });
  }

  #waitingForLeave(file) {
    this.say(`${file.name}: waiting for the browser's leave to write it`, 'warn');
  }

  // The frames the commands change, said in the panel.
  showSelection() {
    const frames = this.viewer.model ? this.selected() : [];
    this.fields.selection.textContent = frames.length === 0 ? ''
      : frames.length === 1 ? `The commands change frame ${frames[0]}.` : `The commands change frames ${framesText(frames)}.`;
  }

  // The Transparent colour field as the core takes it: [r, g, b], read as
  // noxatool reads --transparent, or null when empty; words that name no
  // colour reject with the field's line.
  async #transparent() {
    const text = this.fields.transparent.value;
    return text.trim() ? this.core.colour(text) : null;
  }

  // ---- How a change is made and shown.

  // Runs `operation`; colours a paletted set lacks are asked about once,
  // as the window asks, and taken as the nearest when the user agrees.
  async #change(operation, args, { colours = false, clear = false, index, step = 0, start = performance.now() } = {}) {
    const { model } = this.viewer;
    if (!model || this.#busy) return false;
    this.#busy = true;
    let shown = false;
    // The frame to show after the change comes with it.
    const keyTransparent = this.viewer.keyTransparent;
    args = { ...args, show: { index: index ?? this.viewer.frameIndex, keyTransparent } };
    try {
      if (clear) args.transparent = await this.#transparent();
      let { result, model: changed, frame } = await this.core.edit(model.file, operation, args);
      // A question declined takes its line away with it: the line of an
      // earlier change would read as this one's.
      if (!result.applied && result.ask) {
        if (!window.confirm(result.ask)) return this.clearSaid(), false;
        args = { ...args, resize: true };
        ({ result, model: changed, frame } = await this.core.edit(model.file, operation, args));
      }
      if (!result.applied && colours && result.missing) {
        if (!window.confirm(`The palette lacks these colours (pixels of each):\n${result.missing}\n\nTake the nearest entries?`)) {
          this.clearSaid();
          return false;
        }
        ({ result, model: changed, frame } = await this.core.edit(model.file, operation, { ...args, nearest: true }));
      }
      if (!result.applied) {
        if (result.error) this.say(result.error, 'bad');
        return false;
      }
      this.#tried = null;
      const words = step < 0 ? `Undo ${result.name}` : step > 0 ? `Redo ${result.name}` : result.name;
      // A picture of another size is taken, and said as noxatool says it.
      const resized = result.resized ? `; ${result.resized}` : '';
      const line = result.nearestPixels > 0 ? `${result.name}${resized}: ${result.nearestPixels} pixels took the nearest colour.`
        : `${words}${resized}`;
      if (frame) frame.keyTransparent = keyTransparent;
      // The frame is drawn in this task; the line and the buttons wait for
      // its paint (the viewer's listeners ask for the buttons).
      const drawing = this.viewer.changed(changed, index, frame);
      shown = true;
      afterPaint(() => this.say(line, 'done'));
      await drawing;
      measurePainted('noxa: change shown', start);
      return true;
    } catch (error) {
      this.say(error.message, 'bad');
      return false;
    } finally {
      this.#busy = false;
      if (!shown) this.#refresh();
    }
  }

  // The core's worker was started afresh and made the file's changes again.
  // What it could not make again is gone: the user is told so, the file
  // stays marked (what it shows is not the file as saved), and the set is
  // shown as it now stands.
  async #remade({ file, name, lost }) {
    if (lost === null) {
      this.say(`${name}: the page's core was restarted; the changes were made again`, 'done');
      return;
    }
    this.say(`${name}: the page's core was restarted and could not make all the changes again (${lost}); ` +
      'those are lost, and the file shows what is left of them', 'bad');
    try {
      // What is shown is not the set as saved, whichever state that was.
      const { model: marked } = await this.core.edit(file, 'noneSaved');
      const open = this.viewer.openModels.find((model) => model.file === file);
      if (open && marked) open.edit = marked.edit;
      if (this.viewer.model?.file !== file) return;
      await this.viewer.changed(await this.core.model(file));
    } catch (error) {
      this.say(error.message, 'bad');
    }
    this.#refresh();
  }

  // ---- The panel.

  #refresh() {
    const { fields, viewer } = this;
    const { model } = viewer;
    const edit = model?.edit;
    const file = viewer.files[viewer.fileIndex];
    fields.undo.disabled = !edit?.undo;
    fields.undo.textContent = edit?.undo ? `Undo ${edit.undo}` : 'Undo';
    fields.redo.disabled = !edit?.redo;
    fields.redo.textContent = edit?.redo ? `Redo ${edit.redo}` : 'Redo';
    fields.save.disabled = !model || !this.unsaved(model.file);
    fields.saveAs.hidden = !savesAs;
    fields.saveAs.disabled = !model;
    fields.saveWay.textContent = model ? saveWayText(file) : '';
    fields.save.title = model ? saveWayText(file) : '';
    fields.tried.hidden = !this.#tried || !edit?.tryingPalette;
    if (this.#tried) fields.triedName.textContent = `Trying ${this.#tried.name}`;
    // A 16-bit set has no palette to give another to, nor to try one in.
    for (const button of [fields.paletteButton, fields.tryPaletteButton]) button.disabled = !model?.palette;
    this.showSelection();
    this.changedFiles();
  }

  #wire(fields) {
    const picked = (input, use) => input.addEventListener('change', (event) => {
      const files = [...input.files];
      input.value = '';
      if (files.length > 0) use(files.map(named), event.timeStamp);
    });
    picked(fields.replace, ([picture], start) => this.replace(picture, start));
    picked(fields.insert, (pictures) => this.insert(pictures));
    fields.paletteButton = document.querySelector(`[data-chooses="${fields.palette.id}"]`);
    fields.tryPaletteButton = document.querySelector(`[data-chooses="${fields.tryPalette.id}"]`);
    picked(fields.palette, async ([palette]) => {
      const keep = await this.#askKeep();
      if (keep) await this.palette(palette, keep === 'colours');
      else this.clearSaid();
    });
    picked(fields.tryPalette, ([palette]) => this.tryPalette(palette));
    picked(fields.fromSheet, (files) => this.fromSheet(files));
    fields.delete.addEventListener('click', () => this.delete());
    fields.duplicate.addEventListener('click', () => this.duplicate());
    fields.move.addEventListener('click', () => {
      const frames = this.selected();
      const text = window.prompt('The frames to move, then the frame they go before (such as 7-9:0):', `${frames.join(',')}:0`);
      if (text !== null) this.move(text.trim());
    });
    fields.reverse.addEventListener('click', () => {
      const frames = this.selected();
      const suggested = frames.length > 1 ? `${frames[0]}-${frames[frames.length - 1]}` : `0-${Math.max(0, this.viewer.frameCount - 1)}`;
      const text = window.prompt('The first and last frame to reverse (such as 2-6):', suggested);
      if (text !== null) this.reverse(text.trim());
    });
    fields.undo.addEventListener('click', () => this.undo());
    fields.redo.addEventListener('click', () => this.redo());
    fields.save.addEventListener('click', () => this.save());
    fields.saveAs.addEventListener('click', () => this.save({ as: true }));
    fields.triedIndices.addEventListener('click', () => this.applyTriedPalette(false));
    fields.triedColours.addEventListener('click', () => this.applyTriedPalette(true));
    fields.triedBack.addEventListener('click', () => this.backFromPalette().then(() => this.#refresh()));

    // A picture dropped on the frame, or pasted, replaces the frame on show.
    fields.view.addEventListener('drop', async (event) => {
      const files = [...(event.dataTransfer?.files ?? [])];
      if (!this.viewer.model || files.length !== 1 || !pictureName.test(files[0].name)) return;
      event.preventDefault();
      event.stopPropagation();
      fields.dropZone.hidden = true;
      await this.replace(named(files[0]), event.timeStamp);
    });
    document.addEventListener('paste', async (event) => {
      if (event.target instanceof Element && event.target.matches('input, textarea')) return;
      const item = [...(event.clipboardData?.items ?? [])].find((i) => i.kind === 'file' && i.type.startsWith('image/'));
      if (!item || !this.viewer.model) return;
      event.preventDefault();
      const file = item.getAsFile();
      await this.replace({ name: file.name || 'the picture pasted', bytes: file }, event.timeStamp);
    });
  }

  #askKeep() {
    const dialog = this.fields.keepDialog;
    return new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue === 'cancel' ? null : dialog.returnValue || null), { once: true });
      dialog.returnValue = '';
      dialog.showModal();
    });
  }
}

// "1-3, 7": frame numbers in order, runs joined.
function framesText(frames) {
  const runs = [];
  for (const frame of frames) {
    const run = runs.at(-1);
    if (run && frame === run[1] + 1) run[1] = frame;
    else runs.push([frame, frame]);
  }
  return runs.map(([first, last]) => (first === last ? String(first) : `${first}-${last}`)).join(', ');
}

// A file chosen as the core takes it: the worker reads its bytes, so that
// the page's thread never waits for them.
function named(file) {
  return { name: file.name, bytes: file };
}

