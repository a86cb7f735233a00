/*
 * Runs the step callback from a single-shot timer and re-arms the timer only after each step,
 * taking the time the step spent off the next interval.
 */
#include "app/window/playback_timer.h"

#include <algorithm>
#include <utility>

#include <QElapsedTimer>

namespace noxa::shell {

PlaybackTimer::PlaybackTimer(const Playback& playback, std::function<void()> step)
    : playback_(playback), step_(std::move(step)) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
}

void PlaybackTimer::Step() {
  QElapsedTimer spent;
  spent.start();
  step_();
  Follow(int(spent.elapsed()));
}

void PlaybackTimer::Follow(int spentMilliseconds) {
  if (!playback_.Playing()) {
    timer_.stop();
  } else if (!timer_.isActive()) {
    // With an interval of 100 ms and a 30 ms step the next step comes in 70 ms; a 150 ms step
    // gives 0, so it fires on the next event loop turn.
    timer_.start(std::max(0, playback_.IntervalMilliseconds() - spentMilliseconds));
  }
}

}  // namespace noxa::shell
