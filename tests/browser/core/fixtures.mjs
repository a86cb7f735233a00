// Picture files made from bytes for the page's core tests: small valid sets
// that show one behaviour each, and damaged or hostile ones. The layouts are
// those of tests/support/fixtures.h.

function le16(value) {
  return [value & 0xff, (value >> 8) & 0xff];
}
function le32(value) {
  return [value & 0xff, (value >>> 8) & 0xff, (value >>> 16) & 0xff, (value >>> 24) & 0xff];
}

// The 16-byte frame header: pakFlag at 6, width at 12, height at 14.
function frameHeader({ pakFlag = 0, width, height }) {
  const header = new Array(16).fill(0xee);
  header.splice(6, 2, ...le16(pakFlag));
  header.splice(12, 4, ...le16(width), ...le16(height));
  return header;
}

export function tbf(frame) {
  return Uint8Array.from(['T', 'B', 'F', '\0'].map((c) => c.charCodeAt(0))
    .concat(frameHeader(frame).slice(4), frame.stream ?? []));
}

// Frames after the 8-byte header, then the offset table; `count` overrides
// the stored frame count.
export function tgp(frames, count = frames.length) {
  const out = [0x4e, 0x47, 0x53, 0, 0xee, 0xee, ...le16(count)];
  const offsets = [];
  for (const frame of frames) {
    offsets.push(out.length);
    out.push(...frameHeader(frame), ...(frame.stream ?? []));
  }
  for (const offset of offsets) out.push(...le32(offset));
  return Uint8Array.from(out);
}

// Header, palette (6-bit values), the record chain from 787, the streams.
export function taf(video, frames, palette = null) {
  const out = [0x54, 0x41, 0x46, 0, ...le16(video), ...le16(frames.length), 0xee, 0xee, 0xee, 0xee];
  out.push(...(palette ?? new Array(768).fill(0xee)), ...new Array(7).fill(0xee));
  let streamAt = 787 + 14 * frames.length;
  frames.forEach((frame, i) => {
    out.push(...le16(frame.pakFlag ?? 0), ...le16(frame.width), ...le16(frame.height),
      ...le32(787 + 14 * (i + 1)), ...le32(streamAt));
    streamAt += (frame.stream ?? []).length;
  });
  for (const frame of frames) out.push(...(frame.stream ?? []));
  return Uint8Array.from(out);
}

// A raw 16-bit frame whose pixels are the words pixel(x, y).
export function rawFrame(width, height, pixel) {
  const stream = [];
  for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) stream.push(...le16(pixel(x, y)));
  return { pakFlag: 0, width, height, stream };
}

// A raw paletted frame: one (count, index) pair a pixel.
export function pairsFrame(width, height, index) {
  const stream = [];
  for (let y = 0; y < height; ++y) for (let x = 0; x < width; ++x) stream.push(1, index(x, y));
  return { pakFlag: 1, width, height, stream };
}

export const magenta = 0xf81f;

// Valid sets, each for a behaviour the samples do not show.
export const validFixtures = {
  // More than 256 colours: GIF frames reduced by libimagequant.
  'many.tgp': () => tgp([0, 1].map((shift) => rawFrame(40, 24, (x, y) => ((x + shift) * 1601 + y * 977) & 0xffff))),
  // The key colour in a 16-bit set, frames of different sizes, and a frame
  // with a side of 0 (an 18-byte TGA in the export).
  'keyed.tgp': () => tgp([
    rawFrame(6, 4, (x, y) => ((x + y) % 3 === 0 ? magenta : 0x07e0 + x)),
    rawFrame(3, 7, (x) => (x === 1 ? magenta : 0x001f)),
    { pakFlag: 0, width: 5, height: 0, stream: [] },
  ]),
  // Palette entries 0 and 5 of one colour: the key (index 0) clears only
  // its own pixels.
  'twins.taf': () => {
    const palette = new Array(768).fill(0);
    for (let i = 0; i < 256; ++i) palette.splice(3 * i, 3, i % 64, (i * 7) % 64, (i * 13) % 64);
    palette.splice(15, 3, 0, 0, 0);  // entry 5 as entry 0: black
    return taf(19, [pairsFrame(8, 5, (x, y) => [0, 5, 9, 200][(x + 2 * y) % 4])], palette);
  },
};

// Files the core must refuse or read in part, each with the line it gives,
// while it keeps answering.
export const hostileFixtures = {
  'garbage.tgp': () => Uint8Array.from({ length: 300 }, (_, i) => (i * 37 + 11) & 0xff),
  'empty.tbf': () => new Uint8Array(0),
  // 30 bytes that claim 32,767 frames of 4096 x 4096.
  'claims.tgp': () => {
    const file = tgp([{ pakFlag: 1, width: 4096, height: 4096, stream: [5, 0, 0x1f, 0, 1, 0] }], 32767);
    return file.slice(0, 30);
  },
  // A frame above 2^27 pixels, and one of 2^27 pixels, the largest shown.
  'huge.tbf': () => tbf({ pakFlag: 1, width: 16384, height: 16384, stream: [0, 0] }),
  'largest.tbf': () => tbf({ pakFlag: 1, width: 16384, height: 8192, stream: [0, 0] }),
  // A record chain that leads back to its start, in a file that claims
  // more frames than it holds records.
  'loop.taf': () => {
    const file = taf(16, [rawFrame(2, 2, () => 0x1234), rawFrame(2, 2, () => 0x4321)]);
    file.set(le16(5), 6);
    file.set(le32(787), 787 + 14 + 6);
    return file;
  },
  // A sample cut short inside its second frame's pixels.
  'cut.tgp': (samples) => samples['ball.tgp'].slice(0, 700),
};
