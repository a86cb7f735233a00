// The files opened together are walked as the viewer walks a folder: in
// natural order (frame2 before frame10), wrapping at the ends.

const collator = new Intl.Collator('en', { numeric: true, sensitivity: 'variant' });

// Names equal to the collator still get one order, so that no two files
// change places between one opening and the next.
export function naturalOrder(files) {
  return [...files].sort((a, b) => collator.compare(a.name, b.name) || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

// The place `step` places from `index` in a list of `count` entries.
export function wrapStep(index, step, count) {
  return (((index + step) % count) + count) % count;
}
