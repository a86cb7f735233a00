#include "display/view_painting.h"

#include <cstdio>
#include <limits>

#include "display/surface_upkeep.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

constexpr Rgb kSavingShadow{0, 128, 128};
constexpr Rgb kSavingText{0, 255, 255};
constexpr Rgb kStatusShadow{0, 128, 0};
constexpr Rgb kStatusText{0, 255, 0};
constexpr Rgb kStatusOutline{0, 0, 0};

// Frame sizes come from 16-bit fields, so this only guards against a state
// that no load produces; the edges then stop at the ends of the range.
std::int32_t ClampToInt32(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (value < kLowest) return std::numeric_limits<std::int32_t>::min();
  if (value > kHighest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);  // truncates toward zero
}

// The text at `place` over a dark copy one pixel right and two down.
void DrawShadowedText(ViewCanvas& canvas, std::string_view text, Point place, Rgb shadow, Rgb colour) {
  canvas.SetTextColor(shadow);
  canvas.SetTransparentBackground();
  canvas.TextOut(place.x + 1, place.y + 2, text);
  canvas.SetTextColor(colour);
  canvas.TextOut(place.x, place.y, text);
}

// The black backdrop is the one the status line was made for; on any other
// (the checkerboard, a light or green colour) it needs an outline to stay
// readable.
bool OnBlack(const ViewLook& look) {
  return look.backdrop == ViewBackdrop::Black || (look.backdrop == ViewBackdrop::Colour && look.colour == Rgb{});
}

// The text drawn in the outline's colour one pixel away in each of the eight
// directions, under the copies that DrawShadowedText then draws.
void DrawOutline(ViewCanvas& canvas, std::string_view text, Point place) {
  canvas.SetTextColor(kStatusOutline);
  canvas.SetTransparentBackground();
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx != 0 || dy != 0) canvas.TextOut(place.x + dx, place.y + dy, text);
    }
  }
}

// The frame number is counted from 1; it is widened first, so a number the
// Go to frame dialog stored at the top of the range cannot overflow.
void FormatStatusLine(const ViewerState& state, char (&text)[256]) {
  std::snprintf(text, sizeof text, "Num:%lld / %d X:%d Y:%d", static_cast<long long>(state.currentFrame) + 1,
                state.frames.numFrames, state.width, state.height);
}

void PaintBackdrop(ViewerState& state, ViewCanvas& canvas, const ViewLook& look, Point origin) {
  const Extent size = BackdropSize(state, canvas.CurrentScreenSize());
  const Rect area{0, 0, size.width, size.height};
  switch (look.backdrop) {
    case ViewBackdrop::Checkerboard: canvas.FillCheckerboard(area, kCheckerSide, kCheckerLight, kCheckerDark); return;
    case ViewBackdrop::Colour: canvas.FillRect(area, look.colour); return;
    case ViewBackdrop::Black: break;
  }
  if (!state.backgroundSurface) return;
  // The background surface has the set-up's size; on a larger screen it is
  // stretched (it is all black).
  const Rect source{0, 0, state.screenWidth, state.screenHeight};
  const Rect destination{origin.x, origin.y, ClampToInt32(double(origin.x) + size.width),
                         ClampToInt32(double(origin.y) + size.height)};
  state.primarySurface->Blit(destination, *state.backgroundSurface, source);
}

// A paint blits the backdrop and the frame only while a file's frame is on show.
bool PictureShown(const ViewerState& state) {
  return state.fileOpen == 1 && state.imageSurface && state.primarySurface;
}

// A mask of another size belongs to another frame, and is not used.
bool MaskFits(const KeyMask* keyed, const ViewerState& state) {
  return keyed != nullptr && keyed->any && keyed->width == state.width && keyed->height == state.height;
}

void BlitPicture(ViewerState& state, ViewCanvas& canvas, const ViewZoom& zoom, const ViewLook& look,
                 const KeyMask* keyed) {
  const Point origin = canvas.ClientToScreen({0, 0});
  PaintBackdrop(state, canvas, look, origin);
  const Rect source{0, 0, state.width, state.height};
  const bool masked = look.keyTransparent && MaskFits(keyed, state);
  if (zoom.scale > 0 && zoom.scale != 1.0) {
    const Rect device = DeviceDestination(state.width, state.height, zoom);
    state.primarySurface->BlitDevicePixels(
        device, *state.imageSurface, source,
        masked ? std::span<const std::uint8_t>(keyed->hidden) : std::span<const std::uint8_t>());
    return;
  }
  const Rect destination = ZoomedDestination(origin, state.width, state.height, zoom);
  if (masked) {
    state.primarySurface->BlitMasked(destination, *state.imageSurface, source, keyed->hidden);
  } else {
    state.primarySurface->Blit(destination, *state.imageSurface, source);
  }
}

}  // namespace

Rect ImageDestination(Point origin, int width, int height) {
  const bool enlarge = width <= kEnlargeLimit || height <= kEnlargeLimit;
  const double scale = enlarge ? 1.5 : 1.0;
  return Rect{origin.x, origin.y, ClampToInt32(origin.x + scale * width), ClampToInt32(origin.y + scale * height)};
}

Extent BackdropSize(const ViewerState& state, Extent currentScreen) {
  if (currentScreen.width > 0 && currentScreen.height > 0) return currentScreen;
  return {state.screenWidth, state.screenHeight};
}

Rect BackdropArea(const ViewerState& state, const ViewLook& look, Extent currentScreen) {
  const bool backdrop = look.backdrop != ViewBackdrop::Black || state.backgroundSurface;
  if (!PictureShown(state) || !backdrop) return {};
  const Extent size = BackdropSize(state, currentScreen);
  return {0, 0, size.width, size.height};
}

void PaintView(ViewerState& state, ViewCanvas& canvas, const ViewZoom& zoom, const ViewLook& look,
               const KeyMask* keyed) {
  RestoreSurfaces(state);
  if (PictureShown(state)) BlitPicture(state, canvas, zoom, look, keyed);
  if (state.savingFlag != 0) DrawShadowedText(canvas, state.savingText, {20, 20}, kSavingShadow, kSavingText);
  if (!look.statusLine) return;
  char status[256];
  FormatStatusLine(state, status);
  if (!OnBlack(look)) DrawOutline(canvas, status, {0, 0});
  DrawShadowedText(canvas, status, {0, 0}, kStatusShadow, kStatusText);
}

}  // namespace noxa
