// Work that waits until the page's next frame is painted: what a change
// shows first (its frame) is drawn at once, and what can follow a frame
// later (the panels, the lines at the bottom, the buttons) is made after,
// so its layout does not hold the frame back. Tasks posted from an
// animation frame run once that frame is painted.

let waiting = null;  // the functions to run after the next paint, in order

// `first`: before the work already waiting (a measure of the paint, which
// the work after it must not lengthen).
export function afterPaint(work, { first = false } = {}) {
  if (waiting) {
    if (first) waiting.unshift(work);
    else waiting.push(work);
    return;
  }
  waiting = [work];
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = waiting;
      waiting = null;
      for (const run of now) run();
    };
    channel.port2.postMessage(null);
  });
}

// Measures from `start` (a time on performance.now()'s clock) to the paint
// of what is now on show, as `name`, for the page's benchmarks (bench/web).
export function measurePainted(name, start) {
  afterPaint(() => performance.measure(name, { start }), { first: true });
}
