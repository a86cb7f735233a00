// Files the page is tried on, built from bytes: a picture holding the key
// colour, and damaged and hostile files, each with the status line the
// viewer draws over its first frame (null: the core refuses the file) and
// words of its line (null: the file is sound and has none).

import fs from 'node:fs';
import path from 'node:path';

function tgpClaimingHugeFrames() {
  // 30 bytes: a TGP header counting 32,767 frames, the first of them 4096 x 4096.
  const bytes = Buffer.alloc(30);
  bytes.write('NGS\0', 0, 'latin1');
  bytes.writeInt16LE(32767, 6);
  bytes.writeInt16LE(4096, 8 + 12);
  bytes.writeInt16LE(4096, 8 + 14);
  bytes.writeInt32LE(8, 26);
  return bytes;
}

function tafWithLoopingChain() {
  // 32,767 frames whose one directory record names itself as the next.
  const record = 787, pixels = record + 14, side = 64;
  const bytes = Buffer.alloc(pixels + side * side * 2);
  bytes.write('TAF\0', 0, 'latin1');
  bytes.writeInt16LE(16, 4);
  bytes.writeInt16LE(32767, 6);
  bytes.writeInt16LE(side, record + 2);
  bytes.writeInt16LE(side, record + 4);
  bytes.writeInt32LE(record, record + 6);
  bytes.writeInt32LE(pixels, record + 10);
  for (let i = 0; i < side * side; ++i) bytes.writeUInt16LE((i * 37) & 0xffff, pixels + 2 * i);
  return bytes;
}

function tbfAboveTheFrameLimit() {
  const bytes = Buffer.alloc(40);
  bytes.write('TBF\0', 0, 'latin1');
  bytes.writeInt16LE(32767, 12);
  bytes.writeInt16LE(32767, 14);
  return bytes;
}

// A raw 16 x 8 TBF: magenta (0xF81F, the key of 16-bit sets) on its left
// half, a ramp of colours on its right half.
function tbfWithKeyColour() {
  const width = 16, height = 8;
  const bytes = Buffer.alloc(16 + width * height * 2);
  bytes.write('TBF\0', 0, 'latin1');
  bytes.writeInt16LE(width, 12);
  bytes.writeInt16LE(height, 14);
  for (let i = 0; i < width * height; ++i) {
    bytes.writeUInt16LE(i % width < width / 2 ? 0xf81f : (i * 613) & 0xffff, 16 + 2 * i);
  }
  return bytes;
}

// A sound TBF whose picture is 0 x 50: no pixels, and the status line
// shows the size it stores.
function tbfOfNoPixels() {
  const bytes = Buffer.alloc(16);
  bytes.write('TBF\0', 0, 'latin1');
  bytes.writeInt16LE(0, 12);
  bytes.writeInt16LE(50, 14);
  return bytes;
}

const sampleCutShort = (samples) => fs.readFileSync(path.join(samples, 'ball.tgp')).subarray(0, 300);
const notAPicture = () => Buffer.from('hello, this is not a picture of any kind at all');

/* name                  bytes                           status                              words of its line */
const hostileFiles = [
  { name: 'claims.tgp',  make: tgpClaimingHugeFrames,    status: 'Num:1 / 32767 X:4096 Y:4096',  line: 'the file ends at byte 30' },
  { name: 'cut.tgp',     make: sampleCutShort,           status: 'Num:1 / 8 X:64 Y:64',          line: 'the file ends at byte 300' },
  { name: 'flat.tbf',    make: tbfOfNoPixels,            status: 'Num:1 / 0 X:0 Y:50',           line: null },
  { name: 'garbage.bin', make: notAPicture,              status: null,                           line: 'not a TBF, TGP or TAF file' },
  { name: 'huge.tbf',    make: tbfAboveTheFrameLimit,    status: 'Num:1 / 0 X:32767 Y:32767',    line: '2^27' },
  { name: 'loop.taf',    make: tafWithLoopingChain,      status: 'Num:1 / 32767 X:64 Y:64',      line: 'loops back' },
];

export function writeFixtures(folder, samples) {
  fs.mkdirSync(folder, { recursive: true });
  const keyed = path.join(folder, 'keyed.tbf');
  fs.writeFileSync(keyed, tbfWithKeyColour());
  const hostile = hostileFiles.map((row) => {
    const file = path.join(folder, row.name);
    fs.writeFileSync(file, row.make(samples));
    return { ...row, file };
  });
  return { keyed, hostile };
}
