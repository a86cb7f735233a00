// What the page's benches share beside the browser tests' own helpers.

// A TAF of `count` distinct 16 x 16 raw frames, its records one after another.
export function manyFrames(count) {
  const side = 16, record = 14, pixels = side * side * 2, first = 787;
  const bytes = Buffer.alloc(first + count * (record + pixels));
  bytes.write('TAF\0', 0, 'latin1');
  bytes.writeInt16LE(16, 4);
  bytes.writeInt16LE(count, 6);
  for (let i = 0; i < count; ++i) {
    const at = first + i * (record + pixels);
    bytes.writeInt16LE(side, at + 2);
    bytes.writeInt16LE(side, at + 4);
    bytes.writeInt32LE(at + record + pixels, at + 6);
    bytes.writeInt32LE(at + record, at + 10);
    bytes.fill(i & 0xff, at + record, at + record + pixels);
  }
  return bytes;
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
