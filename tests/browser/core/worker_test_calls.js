// Appended to the page's worker for the core tests only: a call that never
// answers, and one that breaks as a fault in the module would, so that the
// client's replacing of a hung or broken worker can be seen; and the
// warm-up of the editing code on demand.
Object.assign(calls, {
  hang() {
    for (;;) { /* spins until the client ends the worker */ }
  },
  break() {
    throw new Error('broken on purpose');
  },
  // The warm-up of the editing code, at once rather than a while after a
  // file opens.
  warm() {
    call('warm_editing');
    return { value: true, buffers: [] };
  },
});
