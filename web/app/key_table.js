// The viewer's keys, one row each, read by one short dispatcher. Keys held
// with Alt or Meta are the browser's, and so are those held with Ctrl but
// undo and redo (Ctrl+O, Ctrl+S, Ctrl+W, ...), F5 and every key typed into
// a field.

/* key            command                 argument */
export const keyTable = [
  { key: ' ',          command: 'nextFrame' },
  { key: 'ArrowRight', command: 'nextFrame' },
  { key: 'Home',       command: 'previousFrame' },
  { key: 'ArrowLeft',  command: 'previousFrame' },
  { key: 'End',        command: 'lastFrame' },
  { key: 'PageDown',   command: 'nextFile' },
  { key: 'PageUp',     command: 'previousFile' },
  { key: 'p',          command: 'playPause' },
  { key: ']',          command: 'playFaster' },
  { key: '[',          command: 'playSlower' },
  { key: '0',          command: 'zoom',                 argument: 'automatic' },
  { key: '1',          command: 'zoom',                 argument: 1 },
  { key: '2',          command: 'zoom',                 argument: 2 },
  { key: '3',          command: 'zoom',                 argument: 3 },
  { key: '4',          command: 'zoom',                 argument: 4 },
  { key: '6',          command: 'zoom',                 argument: 6 },
  { key: '8',          command: 'zoom',                 argument: 8 },
  { key: 'f',          command: 'zoom',                 argument: 'fit' },
  { key: 't',          command: 'toggleKeyTransparent' },
  { key: 'F8',         command: 'showPanel',            argument: 'information' },
  { key: 'F9',         command: 'showPanel',            argument: 'overview' },
  { key: 'z', ctrl: true,              command: 'undo' },
  { key: 'y', ctrl: true,              command: 'redo' },
  { key: 'z', ctrl: true, shift: true, command: 'redo' },
];

// Where a key belongs to what has the focus: text and number fields, lists,
// and Space or Enter on a button or a check box.
function belongsToFocus(event) {
  const target = event.target;
  if (!(target instanceof Element)) return false;
  if (target.closest('dialog[open]')) return true;
  if (target.matches('select, textarea, input:not([type="checkbox"]):not([type="button"])')) return true;
  return (event.key === ' ' || event.key === 'Enter') && target.matches('button, input, a');
}

// The row for a key event, digits also by their place on the keyboard, so
// that layouts with the digits shifted (AZERTY) keep the zoom keys.
export function rowFor(event) {
  if (event.altKey || event.metaKey || belongsToFocus(event)) return null;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (event.ctrlKey) return keyTable.find((r) => r.ctrl && r.key === key && !r.shift === !event.shiftKey) ?? null;
  const row = keyTable.find((r) => !r.ctrl && r.key === key);
  if (row) return row;
  const digit = /^Digit([0-8])$/.exec(event.code);
  return digit ? keyTable.find((r) => r.key === digit[1]) : null;
}

// Runs `commands[row.command](row.argument, event)` for the keys of the table.
export function listenToKeys(target, commands) {
  target.addEventListener('keydown', (event) => {
    const row = rowFor(event);
    if (!row) return;
    event.preventDefault();
    commands[row.command](row.argument, event);
  });
}
