// Play / Pause at a rate, as the viewer plays: each step shows the next
// frame, and the timer is armed again only once that frame is drawn, so a
// slow frame delays the next one and no step waits in a queue.

// Closer steps where a step changes the look most.
export const playRates = [1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 30, 40, 50, 60];
export const defaultFps = 12;

export const fasterRate = (fps) => playRates.find((rate) => rate > fps) ?? fps;
export const slowerRate = (fps) => playRates.findLast((rate) => rate < fps) ?? fps;

// Milliseconds from one frame to the next, rounded as the viewer rounds.
export const frameInterval = (fps) => Math.floor((1000 + Math.floor(fps / 2)) / fps);

export const playingText = (fps) => `Playing at ${fps} ${fps === 1 ? 'frame' : 'frames'} per second`;

export class Playback {
  playing = false;
  fps = defaultFps;
  #timer = 0;

  // `step()` shows the next frame and resolves to whether playing goes on;
  // `changed()` is told of every change of state or rate.
  constructor(step, changed) {
    this.step = step;
    this.changed = changed;
  }

  toggle(canPlay) {
    if (this.playing) this.stop();
    else if (canPlay) {
      this.playing = true;
      this.#arm(0);
      this.changed();
    }
  }

  stop() {
    clearTimeout(this.#timer);
    if (!this.playing) return;
    this.playing = false;
    this.changed();
  }

  faster() { this.fps = fasterRate(this.fps); this.changed(); }
  slower() { this.fps = slowerRate(this.fps); this.changed(); }

  #arm(spent) {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.#tick(), Math.max(0, frameInterval(this.fps) - spent));
  }

  async #tick() {
    const start = performance.now();
    const goOn = await this.step();
    if (!this.playing) return;
    if (!goOn) return this.stop();
    this.#arm(performance.now() - start);
  }
}
