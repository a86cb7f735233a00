#pragma once
// The clock of playback: one frame each interval while the frame set plays.
// It is single shot and armed again only once a frame is drawn, so a slow
// frame delays the next instead of letting steps pile up.

#include <functional>

#include <QTimer>

#include "viewer/playback.h"

namespace noxa::shell {

class PlaybackTimer {
 public:
  // `step` shows the next frame; it is called each time the interval has
  // passed while `playback` plays. Both outlive the timer.
  PlaybackTimer(const Playback& playback, std::function<void()> step);

  // The timer brought in line with the playback state: stopped when it does
  // not play, armed when it plays and the timer is idle.
  void Follow() { Follow(0); }

 private:
  // The time a step took counts toward the interval, so the rate holds while
  // frames are quick; a step longer than the interval delays the next.
  void Step();
  void Follow(int spentMilliseconds);

  const Playback& playback_;
  std::function<void()> step_;
  QTimer timer_;
};

}  // namespace noxa::shell
