// What the file on show holds, in the lines of the viewer's frame
// information, read from the core's `info` (the object `noxatool info
// --json` prints) with its problems in the same plain words.

// A run of one byte at least this long is said as "768 bytes of 00", as the
// window's dock says it: a VIDEO 16 TAF's unused palette would otherwise
// fill the panel.
const foldedRun = 16;

// "0A 0B 00 00", or "0A 0B, 768 bytes of 00, 0C" where a run is folded.
export function bytesText(bytes) {
  let text = '';
  let afterRun = false;
  for (let i = 0; i < bytes.length;) {
    let run = 1;
    while (i + run < bytes.length && bytes[i + run] === bytes[i]) run += 1;
    if (run >= foldedRun) {
      text += `${text ? ', ' : ''}${run} bytes of ${bytes[i]}`;
      afterRun = true;
      i += run;
    } else {
      text += `${!text ? '' : afterRun ? ', ' : ' '}${bytes[i]}`;
      afterRun = false;
      i += 1;
    }
  }
  return text;
}

// "0-5 (file offset 26): 00 01 02 03 04 05; ...", or "none".
export function unreadText(runs) {
  if (!runs || runs.length === 0) return 'none';
  return runs.map((run) => {
    const bytes = run.hex.toUpperCase().match(/../g) ?? [];
    const last = run.headerOffset + bytes.length - 1;
    return `${run.headerOffset}-${last} (file offset ${run.fileOffset}): ${bytesText(bytes)}`;
  }).join('; ');
}

const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;

// The lines for the frame `index` of `model`, whose row in `noxatool info
// --json` is `frame` (null until it has come), or for a file that did not open.
export function informationLines({ name, model, openError, index, frame }) {
  if (!name) return ['No file on show.'];
  const lines = [`File: ${name}`];
  if (!model) {
    if (openError) lines.push(openError);
    return lines;
  }
  const info = model.about ?? {};
  lines.push(`${info.container}, VIDEO ${info.video} (${info.colour}), ${plural(model.frameCount, 'frame', 'frames')}`);
  if (model.frameCount > 0) lines.push(`Frame: ${index} of ${model.frameCount} (counted from 0)`);
  if (frame) {
    lines.push(`Size: ${frame.width} x ${frame.height}`);
    lines.push(`Pixels: ${info.colour}, ${frame.coding} (pakFlag ${frame.pakFlag})`);
    lines.push(`Stream: at ${frame.offset}, ${plural(frame.streamBytes, 'byte', 'bytes')}`);
  }
  lines.push(`Unread file header bytes: ${unreadText(info.unreadBytes)}`);
  if (frame) lines.push(`Unread frame header bytes: ${unreadText(frame.unreadBytes)}`);
  const fileProblems = info.problems ?? [];
  const frameProblems = frame?.problems ?? [];
  for (const text of fileProblems) lines.push(`Problem: ${text}`);
  for (const text of frameProblems) lines.push(`Problem: frame ${index}: ${text}`);
  if (fileProblems.length === 0 && frameProblems.length === 0) lines.push('Problems: none');
  return lines;
}

export function colourWords([red, green, blue]) {
  const hex = [red, green, blue].map((v) => v.toString(16).padStart(2, '0')).join('');
  return `PNG colour #${hex} (${red}, ${green}, ${blue})`;
}
