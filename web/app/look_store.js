// How the view shows a frame beyond its own pixels, kept across visits as
// the viewer keeps it across runs: what lies behind the frame, the key
// colour as transparent, the status line. A value this build does not know
// is left for the default.

const storeKey = 'noxa.look';

export const defaultLook = { backdrop: 'black', colour: '#000000', keyTransparent: false, statusLine: true };

export function loadLook(storage = localStorage) {
  const look = { ...defaultLook };
  let stored = {};
  try {
    stored = JSON.parse(storage.getItem(storeKey) ?? '{}') ?? {};
  } catch {
    return look;
  }
  if (['black', 'checkerboard', 'colour'].includes(stored.backdrop)) look.backdrop = stored.backdrop;
  if (/^#[0-9a-f]{6}$/i.test(stored.colour)) look.colour = stored.colour;
  if (typeof stored.keyTransparent === 'boolean') look.keyTransparent = stored.keyTransparent;
  if (typeof stored.statusLine === 'boolean') look.statusLine = stored.statusLine;
  return look;
}

export function saveLook(look, storage = localStorage) {
  try {
    storage.setItem(storeKey, JSON.stringify(look));
  } catch {
    // Storage refused (a private window, a full quota): the look lasts as long as the page.
  }
}
