// The page: the core started in its worker, the viewer's state, and the
// controls, keys, panels and drops that drive it.

import { NoxaCore } from '../core/client.js';
import { afterPaint, measurePainted } from './after_paint.js';
import { filesOfDrop, listenForDrops } from './drops.js';
import { Editing } from './editing.js';
import { Exports } from './exports.js';
import { FrameView } from './frame_view.js';
import { colourWords, informationLines } from './information.js';
import { openLaunchedFiles } from './install.js';
import { listenToKeys } from './key_table.js';
import { loadLook, saveLook } from './look_store.js';
import { Messages } from './messages.js';
import { grouped } from './numbers.js';
import { keepForOffline } from './offline.js';
import { Overview } from './overview.js';
import { PackPanel } from './pack_panel.js';
import { PaletteView } from './palette.js';
import { pickFiles, rememberHandle, writesInPlace } from './saving.js';
import { Playback, playingText } from './playback.js';
import { Viewer } from './viewer.js';

const $ = (id) => document.getElementById(id);
const messages = new Messages($('messages'));
keepForOffline({ note: $('update-note'), button: $('update-button') });

// Files chosen, dropped or launched while the core starts are not lost:
// they wait here, in order, for the page to be ready (as do those that
// early_files.js kept before this module listened), and a file dropped is
// never opened by the browser in place of the page.
const early = [];
let openFiles = (files) => early.push({ open: files });
let packFiles = (files) => early.push({ pack: files });
const held = globalThis.noxaEarly ?? { chosen: [], drops: [] };
held.taken = true;

// Files dropped on the Pack panel are for it; anywhere else they open.
const forPack = (node) => !$('panel-pack').hidden && !$('side').hidden && node instanceof Node && $('side').contains(node);

async function takeDrop(drop) {
  if (forPack(drop.target)) {
    const { files } = await filesOfDrop(drop, /\.(png|tga|webp|json|txt|zip)$/i);
    packFiles(files);
    return;
  }
  const { files: found, handles } = await filesOfDrop(drop);
  const files = found.map(({ file }) => file);
  for (const handle of handles) rememberHandle(files.find((file) => file.name === handle?.name), handle);
  openFiles(files);
}

listenForDrops(document.documentElement, {
  over: (event) => {
    const pack = Boolean(event) && forPack(event.target);
    $('drop-zone').hidden = !event || pack;
    $('side').classList.toggle('dropping', pack);
  },
  take: takeDrop,
});
// A launched file is saved back in place, through the handle it came with.
openLaunchedFiles((files) => {
  for (const file of files) rememberHandle(file, file.handle);
  openFiles(files);
}, (name) => messages.note(`${name}: cannot be read`, 'bad'));

// Where the browser has its file picker, files are opened through it, so
// that a save can write them back in place.
if (writesInPlace) {
  $('file-input').addEventListener('click', (event) => {
    event.preventDefault();
    pickFiles().then((files) => openFiles(files), (error) => messages.note(`The files could not be opened: ${error.message}`, 'bad'));
  });
}
$('file-input').addEventListener('change', (event) => {
  const files = [...event.target.files];
  event.target.value = '';
  openFiles(files);
});
for (const { id, files } of held.chosen.splice(0)) {
  if (id === 'file-input') openFiles(files);
  else if (id === 'pack-input' || id === 'pack-folder') packFiles(files.map((file) => ({ file, path: file.webkitRelativePath || file.name })));
}
for (const drop of held.drops.splice(0)) takeDrop(drop);

let core;
try {
  core = await NoxaCore.start();
} catch (error) {
  messages.note(`The page's decoder did not start: ${error instanceof Error ? error.message : error}`, 'bad');
  throw error;
}

const viewer = new Viewer(core);
const view = new FrameView({ view: $('view'), scroll: $('view-scroll'), canvas: $('frame-canvas'), statusLine: $('status-line') });
const palette = new PaletteView({ box: $('palette-box'), canvas: $('palette-canvas'), entry: $('palette-entry') });
const overview = new Overview({
  scroller: $('overview'), space: $('overview-space'), core,
  show: (index, click) => {
    viewer.showFrame(index);
    leaveKeysToView(click);
  },
  move: (frames, before) => editing.move(`${frames.join(',')}:${before}`),
  selectionChanged: () => editing.showSelection(),
});
// The overview's selection is what the Edit panel's commands change,
// whether or not the overview is on show.
const editing = new Editing({
  core, viewer, say: (text, kind) => messages.note(text, kind), clearSaid: () => messages.clearNote(),
  changedFiles: () => showFileChoice(),
  selected: () => (viewer.model ? overview.selected : []),
  fields: Object.fromEntries(Object.entries({
    replace: 'edit-replace', insert: 'edit-insert', delete: 'edit-delete', duplicate: 'edit-duplicate', move: 'edit-move',
    reverse: 'edit-reverse', fromSheet: 'edit-from-sheet', palette: 'edit-palette', tryPalette: 'edit-try-palette', undo: 'edit-undo', redo: 'edit-redo',
    save: 'edit-save', saveAs: 'edit-save-as', saveWay: 'save-way', tried: 'tried-palette', triedName: 'tried-palette-name',
    triedIndices: 'tried-indices', triedColours: 'tried-colours', triedBack: 'tried-back', keepDialog: 'palette-keep',
    view: 'view', dropZone: 'drop-zone', transparent: 'edit-transparent', selection: 'edit-selection',
    ask: 'ask', askText: 'ask-text', askYes: 'ask-yes',
  }).map(([field, id]) => [field, $(id)])),
});
const packPanel = new PackPanel({
  core, viewer, say: (text, kind) => messages.note(text, kind),
  fields: {
    input: $('pack-input'), folder: $('pack-folder'), chosen: $('pack-chosen'), name: $('pack-name'), kind: $('pack-kind'), coding: $('pack-coding'),
    transparentOn: $('pack-transparent-on'), transparent: $('pack-transparent'), quantize: $('pack-quantize'),
    button: $('pack-button'), results: $('pack-results'),
  },
});
const playback = new Playback(async () => {
  if (!viewer.steppable) return false;
  await viewer.nextFrame();
  return true;
}, showPlayback);
new Exports({
  core, viewer, say: (lines) => messages.notes(lines),
  fields: {
    panel: $('panel-export'), transparent: $('export-transparent'), colour: $('export-colour'),
    progress: $('export-progress'), bar: $('export-bar'), count: $('export-count'), cancel: $('export-cancel'),
    results: $('export-results'), sheetImage: $('sheet-image'), animFormat: $('anim-format'),
    paletteKind: $('export-palette-kind'),
  },
});

// A button clicked with the pointer leaves the keys to the view, as a
// toolbar's buttons do; one pressed from the keyboard keeps the focus.
function leaveKeysToView(click) {
  if (click?.detail > 0) $('view').focus({ preventScroll: true });
}

// ---- What is on show follows the viewer.

// The lines of what is damaged, split once for each file: a set of 32,767
// damaged frames has as many.
let problems = [];

function fileLines() {
  const lines = [];
  const { model, openError, frameError } = viewer;
  if (openError) lines.push({ text: openError, kind: 'bad' });
  if (model) {
    if (model.frameCount === 0) {
      lines.push({ text: `${model.name}: nothing to show${problems.length ? `: ${problems[0]}` : ''}`, kind: 'bad' });
    } else if (problems.length > 0) {
      const more = problems.length > 1 ? ` (and ${problems.length - 1} more: see Information)` : '';
      lines.push({ text: `${model.name}: ${problems[0]}${more}`, kind: 'warn' });
    }
  }
  if (frameError) lines.push({ text: frameError, kind: 'bad' });
  return lines;
}

// A file that takes a while to read says so, so that a large one does not
// look like nothing happened; a quick one shows no passing line.
let openingNote = 0;

function noteOpening() {
  clearTimeout(openingNote);
  if (viewer.model || viewer.openError || !viewer.fileName) return;
  messages.clearNote();
  const index = viewer.fileIndex;
  openingNote = setTimeout(() => {
    if (viewer.fileIndex === index && !viewer.model && !viewer.openError) {
      messages.setFileLines([{ text: `${viewer.fileName}: opening...`, kind: 'done' }]);
    }
  }, 250);
}

function showInformation() {
  $('information-text').textContent = informationLines({
    name: viewer.fileName, model: viewer.model, openError: viewer.openError, index: viewer.frameIndex,
    frame: viewer.frameInfo,
  }).join('\n');
}

// A file with changes not saved is marked with a star, as the window's caption is.
function showFileChoice() {
  const choice = $('file-choice');
  const names = viewer.files.map((file) => {
    const model = viewer.modelOf(file);
    return model && editing?.unsaved(model.file) ? `*${file.name}` : file.name;
  });
  if (choice.options.length !== names.length || [...choice.options].some((o, i) => o.text !== names[i])) {
    choice.replaceChildren(...names.map((name, index) => new Option(name, String(index))));
  }
  choice.value = String(viewer.fileIndex);
  choice.disabled = viewer.files.length < 2;
}

// What follows the file on show but its frame: after a change, whose frame
// comes with it, these wait until that frame is painted.
function showFileParts() {
  const { model } = viewer;
  problems = model ? model.problems.split('\n').filter(Boolean) : [];
  // Every problem of the file, to which the line at the bottom points.
  $('problems-box').hidden = problems.length === 0;
  $('problems-title').textContent = `Every problem of the file (${grouped(problems.length)})`;
  $('problems-text').textContent = problems.join('\n');
  $('welcome').hidden = viewer.files.length > 0;
  document.title = viewer.fileName ? `${viewer.fileName} - Noxa` : 'Noxa';
  showFileChoice();
  palette.show(model?.palette ?? null);
  const swatch = $('key-swatch');
  swatch.hidden = !model?.keyColour;
  if (model?.keyColour) {
    swatch.style.background = `rgb(${model.keyColour.join(', ')})`;
    swatch.title = `The key colour: ${colourWords(model.keyColour)}`;
  }
  $('goto-number').max = String(Math.max(0, viewer.frameCount - 1));
  overview.setFile(model);
  showInformation();
  messages.setFileLines(fileLines());
  noteOpening();
  if (viewer.openError || model?.frameCount === 0) chosenAt = null;
}

viewer.addEventListener('file', () => {
  // A change to the file draws its frame at once, over the one on show.
  if (viewer.changing) {
    afterPaint(showFileParts);
    return;
  }
  view.show(null);
  view.setStatus('');
  showFileParts();
});

// From files chosen or dropped to their first frame on screen, for the
// page's benchmark (bench/web): the measures named 'noxa: first frame'.
let chosenAt = null;

function measureFirstPaint() {
  if (chosenAt === null) return;
  measurePainted('noxa: first frame', chosenAt);
  chosenAt = null;
}

viewer.addEventListener('frame', () => {
  const { model, frame, frameIndex } = viewer;
  let drawError = '';
  try {
    view.show(frame);
  } catch (error) {
    view.show(null);
    drawError = `${model.name}: frame ${frameIndex} is too large for this browser to draw (${error.message})`;
  }
  view.setStatus(core.statusLine(model, frameIndex));
  measureFirstPaint();
  const showFrameParts = () => {
    if (document.activeElement !== $('goto-number')) $('goto-number').value = String(viewer.frameIndex);
    overview.setCurrent(viewer.frameIndex);
    showInformation();
    messages.clearRefusal();
    const lines = fileLines();
    if (drawError) lines.push({ text: drawError, kind: 'bad' });
    messages.setFileLines(lines);
  };
  if (viewer.changing) afterPaint(showFrameParts);
  else showFrameParts();
});

function showPlayback() {
  const button = $('play-button');
  button.textContent = playback.playing ? 'Pause' : 'Play';
  button.setAttribute('aria-pressed', String(playback.playing));
  $('play-rate').textContent = `${playback.fps} fps`;
  $('play-text').textContent = playback.playing ? playingText(playback.fps) : '';
}

// ---- The look: zoom, background, key colour, status text.

const look = loadLook();

function applyLook() {
  $('backdrop-choice').value = look.backdrop;
  $('backdrop-colour').value = look.colour;
  $('key-transparent').checked = look.keyTransparent;
  $('status-shown').checked = look.statusLine;
  view.setBackdrop(look.backdrop, look.colour);
  view.setStatusShown(look.statusLine);
  saveLook(look);
}

function setLook(change) {
  Object.assign(look, change);
  applyLook();
  if (viewer.keyTransparent !== look.keyTransparent) viewer.setKeyTransparent(look.keyTransparent);
}

function setZoom(argument) {
  if (argument === 'automatic' || argument === 'fit') view.setZoom(argument);
  else view.setZoom('factor', argument);
  $('zoom-choice').value = String(argument);
}

$('backdrop-choice').addEventListener('change', (event) => setLook({ backdrop: event.target.value }));
$('backdrop-colour').addEventListener('input', (event) => setLook({ backdrop: 'colour', colour: event.target.value }));
$('key-transparent').addEventListener('change', (event) => setLook({ keyTransparent: event.target.checked }));
$('status-shown').addEventListener('change', (event) => setLook({ statusLine: event.target.checked }));
$('zoom-choice').addEventListener('change', (event) => {
  const value = event.target.value;
  setZoom(value === 'automatic' || value === 'fit' ? value : Number(value));
});
viewer.keyTransparent = look.keyTransparent;
applyLook();

// ---- The side panel's tabs.

const tabs = ['information', 'overview', 'export', 'edit', 'pack'];

function selectTab(name) {
  $('side').hidden = false;
  for (const tab of tabs) {
    $(`tab-${tab}`).setAttribute('aria-selected', String(tab === name));
    $(`panel-${tab}`).hidden = tab !== name;
  }
  overview.setShown(name === 'overview');
}

// F8 and F9 show their panel, or hide the side panel when it is already on show.
function togglePanel(name) {
  const shown = !$('side').hidden && $(`tab-${name}`).getAttribute('aria-selected') === 'true';
  if (shown) {
    $('side').hidden = true;
    overview.setShown(false);
  } else {
    selectTab(name);
  }
}

for (const tab of tabs) $(`tab-${tab}`).addEventListener('click', () => selectTab(tab));

// ---- Commands, from the keys and the buttons alike.

// A step to another frame from a key, measured from the key to the frame's
// paint for the page's benchmark (bench/web): 'noxa: frame shown', what any
// frame the worker sends takes to reach the screen.
const measuredStep = (step) => (_, event) => step().then(() => {
  if (event) measurePainted('noxa: frame shown', event.timeStamp);
});

const commands = {
  nextFrame: measuredStep(() => viewer.nextFrame()),
  previousFrame: measuredStep(() => viewer.previousFrame()),
  lastFrame: measuredStep(() => viewer.lastFrame()),
  nextFile: () => viewer.stepFile(1),
  previousFile: () => viewer.stepFile(-1),
  playPause: () => playback.toggle(viewer.steppable),
  playFaster: () => playback.faster(),
  playSlower: () => playback.slower(),
  zoom: setZoom,
  toggleKeyTransparent: () => setLook({ keyTransparent: !look.keyTransparent }),
  showPanel: togglePanel,
  showAbout: () => $('about').showModal(),
  undo: (_, event) => editing.undo(event?.timeStamp),
  redo: (_, event) => editing.redo(event?.timeStamp),
};

listenToKeys(document, commands);

for (const button of document.querySelectorAll('[data-command]')) {
  button.addEventListener('click', (event) => {
    commands[button.dataset.command]();
    leaveKeysToView(event);
  });
}

$('goto-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const text = $('goto-number').value.trim();
  const index = Number(text);
  if (!viewer.model) return;
  if (/^\d+$/.test(text) && viewer.hasFrame(index)) {
    viewer.showFrame(index);
    $('view').focus({ preventScroll: true });
  } else {
    messages.note(`${viewer.fileName} has no frame ${text || '(none given)'}: its frames are 0 to ${viewer.frameCount - 1}`, 'warn');
  }
});

$('file-choice').addEventListener('change', (event) => viewer.showFile(Number(event.target.value)));

// ---- Opening: the file chooser and drops.

openFiles = (files) => {
  if (files.length === 0 || !editing.mayDropChanges()) return;
  chosenAt = performance.now();
  viewer.openFiles(files);
  $('view').focus({ preventScroll: true });
};
packFiles = (files) => {
  selectTab('pack');
  packPanel.choose(files);
};
// What came while the core started, in the order it came: the files of
// several early choices or drops open together, as one list.
const earlyOpened = early.filter((given) => given.open).flatMap((given) => given.open);
for (const given of early.splice(0)) if (given.pack) packFiles(given.pack);
if (earlyOpened.length > 0) openFiles(earlyOpened);

// The pixel under the pointer, in the information panel.
$('frame-canvas').addEventListener('pointermove', (event) => {
  const { frame } = viewer;
  const canvas = event.currentTarget;
  if (!frame || $('panel-information').hidden || canvas.clientWidth === 0) return;
  const x = Math.floor((event.offsetX / canvas.clientWidth) * frame.width);
  const y = Math.floor((event.offsetY / canvas.clientHeight) * frame.height);
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
  const at = 4 * (y * frame.width + x);
  const alpha = frame.rgba[at + 3] === 0 ? ', the key colour (transparent)' : '';
  $('pointer-text').textContent = `Pointer: x ${x}, y ${y}: ${colourWords(frame.rgba.subarray(at, at + 3))}${alpha}`;
});
$('frame-canvas').addEventListener('pointerleave', () => { $('pointer-text').textContent = ''; });

// Tests and scripts wait for this before they open files.
document.body.dataset.ready = 'true';
