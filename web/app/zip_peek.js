// A look into a ZIP archive chosen on the Pack panel, before it is packed:
// the names of its entries from its central directory, and the first bytes
// of one entry, stored or deflated. Only what the panel's name and kind
// need is read (a list's first lines, a PNG's header), never the whole
// archive; an archive this cannot read gives no entries, and the pack
// itself says what is wrong with it.

const endSignature = 0x06054b50;
const centralSignature = 0x02014b50;
const localSignature = 0x04034b50;
const endSize = 22;
const longestComment = 0xffff;
const largestDirectory = 16 << 20;  // a directory of far more entries than a pack takes

const bytesOf = async (blob, from, to) => new Uint8Array(await blob.slice(from, to).arrayBuffer());

// [{ name, method, packed, local }] of `zip` (a Blob), in the directory's
// order; [] when it has no directory this reads.
export async function zipEntries(zip) {
  try {
    const tailStart = Math.max(0, zip.size - endSize - longestComment);
    const tail = await bytesOf(zip, tailStart, zip.size);
    const tailView = new DataView(tail.buffer);
    let end = -1;
    for (let at = tail.length - endSize; at >= 0; --at) {
      if (tailView.getUint32(at, true) === endSignature) {
        end = at;
        break;
      }
    }
    if (end < 0) return [];
    const count = tailView.getUint16(end + 10, true);
    const size = tailView.getUint32(end + 12, true), offset = tailView.getUint32(end + 16, true);
    if (size > largestDirectory || offset + size > zip.size) return [];
    const directory = await bytesOf(zip, offset, offset + size);
    const view = new DataView(directory.buffer);
    const names = new TextDecoder();
    const entries = [];
    let at = 0;
    for (let i = 0; i < count && at + 46 <= directory.length; ++i) {
      if (view.getUint32(at, true) !== centralSignature) break;
      const nameLength = view.getUint16(at + 28, true);
      const skipped = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      if (at + 46 + nameLength > directory.length) break;
      entries.push({
        name: names.decode(directory.subarray(at + 46, at + 46 + nameLength)),
        method: view.getUint16(at + 10, true),
        packed: view.getUint32(at + 20, true),
        local: view.getUint32(at + 42, true),
      });
      at += 46 + skipped;
    }
    return entries;
  } catch {
    return [];
  }
}

// Up to `count` first bytes of `entry`'s contents; fewer (none) when its
// data cannot be read.
export async function entryHead(zip, entry, count) {
  try {
    const header = await bytesOf(zip, entry.local, entry.local + 30);
    const view = new DataView(header.buffer);
    if (header.length < 30 || view.getUint32(0, true) !== localSignature) return new Uint8Array(0);
    const start = entry.local + 30 + view.getUint16(26, true) + view.getUint16(28, true);
    if (entry.method === 0) return bytesOf(zip, start, start + Math.min(count, entry.packed));
    if (entry.method !== 8) return new Uint8Array(0);
    const reader = zip.slice(start, start + entry.packed).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const parts = [];
    let have = 0;
    try {
      while (have < count) {
        const { value, done } = await reader.read();
        if (done) break;
        parts.push(value);
        have += value.length;
      }
    } finally {
      reader.cancel().catch(() => {});
    }
    const joined = new Uint8Array(Math.min(count, have));
    let filled = 0;
    for (const part of parts) {
      const taken = part.subarray(0, joined.length - filled);
      joined.set(taken, filled);
      filled += taken.length;
      if (filled === joined.length) break;
    }
    return joined;
  } catch {
    return new Uint8Array(0);
  }
}
