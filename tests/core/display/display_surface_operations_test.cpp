/*
 * Tests the surface helpers. These copy a frame's pixels into a locked surface row by row at its
 * pitch, clear a surface, make offscreen and background surfaces through the driver, and restore
 * lost surfaces; MemorySurface's lock and its way of lying over a frame's pixel buffer are tested
 * too. LoggedSurface and the fake primary write each call to a shared Log, so a test can check the
 * bytes as well as the order of Lock, Unlock, IsLost and Restore. DisplayWithDriver gives a
 * ViewerState a fake driver and a 640x480 screen for the helpers that make surfaces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/memory_surface.h"
#include "display/surface_upkeep.h"
#include "support/display_fakes.h"
#include "viewer/surface_operations.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

using display_fakes::Log;
using display_fakes::LoggedSurface;

// Rows of distinct bytes, so a row copied from the wrong place shows.
std::vector<std::uint8_t> PatternPixels(std::size_t size) {
  std::vector<std::uint8_t> pixels(size);
  // i * 7 + 1 wraps modulo 256. For example, byte 160 is 1121, which is stored as 97.
  for (std::size_t i = 0; i < size; ++i) pixels[i] = std::uint8_t(i * 7 + 1);
  return pixels;
}

// rowBytes is the packed row length of the 101-pixel frame: 202, 303 and 404 bytes.
struct UploadCase {
  std::uint32_t bitsPerPixel;
  int rowBytes;
};

void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.bitsPerPixel << " bits"; }

class UploadPixelsAtDepth : public ::testing::TestWithParam<UploadCase> {};

TEST_P(UploadPixelsAtDepth, CopiesEachRowToItsPitchAndLeavesThePaddingAlone) {
  const auto [bitsPerPixel, rowBytes] = GetParam();
  constexpr int kWidth = 101, kHeight = 3;
  Log log;
  // The surface has the frame's width and depth. The test only means something if its pitch is
  // wider than a row, which the next line asserts.
  LoggedSurface surface("image", log, kWidth, kHeight, int(bitsPerPixel / 8));
  ASSERT_GT(surface.Pitch(), rowBytes) << "the pitch must exceed the row for this test to mean anything";
  // 0xAA marks the padding, which the upload must leave as it was.
  surface.Fill(0xAA);
  const auto pixels = PatternPixels(std::size_t(rowBytes) * kHeight);

  ASSERT_TRUE(UploadPixels(surface, pixels.data(), kWidth, kHeight, bitsPerPixel));

  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = surface.Row(y);
    // Source rows are packed, so row y starts at y * rowBytes, while the surface's rows are a
    // pitch apart.
    EXPECT_TRUE(std::equal(row, row + rowBytes, pixels.begin() + std::ptrdiff_t(y) * rowBytes)) << "row " << y;
    EXPECT_TRUE(std::all_of(row + rowBytes, row + surface.Pitch(), [](std::uint8_t b) { return b == 0xAA; }))
        << "padding of row " << y;
  }
  // The whole copy takes one Lock and one Unlock, and the surface is left unlocked.
  EXPECT_EQ(log, (Log{"image.Lock", "image.Unlock"}));
  EXPECT_FALSE(surface.IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Depths, UploadPixelsAtDepth,
                         ::testing::Values(UploadCase{16, 202}, UploadCase{24, 303}, UploadCase{32, 404}),
                         [](const auto& info) { return std::to_string(info.param.bitsPerPixel) + "Bits"; });

// For height 0 or -1, the surface is still locked and unlocked and the call still succeeds, but no
// byte is written.
TEST(UploadPixels, HeightZeroOrLessLocksUnlocksAndCopiesNothing) {
  for (int height : {0, -1}) {
    Log log;
    LoggedSurface surface("image", log, 4, 2, 2);
    surface.Fill(0xAA);
    const auto pixels = PatternPixels(16);
    EXPECT_TRUE(UploadPixels(surface, pixels.data(), 4, height, 16));
    EXPECT_EQ(log, (Log{"image.Lock", "image.Unlock"}));
    EXPECT_EQ(surface.Row(0)[0], 0xAA);
  }
}

TEST(UploadPixels, FailedLockReturnsFalseWithoutUnlockingOrWriting) {
  Log log;
  LoggedSurface surface("image", log, 4, 2, 2);
  surface.Fill(0xAA);
  surface.FailLocks(true);
  const auto pixels = PatternPixels(16);
  // When Lock fails, UploadPixels returns false, logs only the Lock, never calls Unlock and writes
  // nothing.
  EXPECT_FALSE(UploadPixels(surface, pixels.data(), 4, 2, 16));
  EXPECT_EQ(log, (Log{"image.Lock"}));
  EXPECT_EQ(surface.Row(1)[3], 0xAA);
}

TEST(UploadPixels, FrameLargerThanTheSurfaceStaysInsideIt) {
  // Only a disagreeing caller can cause this; the copy must still stay inside
  // the surface (a sanitizer build catches a write past it).
  Log log;
  // A 2x2 surface at 4 bytes per pixel against a 40x5 frame, so only the part that fits is copied.
  LoggedSurface surface("image", log, 2, 2, 4);
  const auto pixels = PatternPixels(std::size_t(40) * 4 * 5);
  EXPECT_TRUE(UploadPixels(surface, pixels.data(), 40, 5, 32));
  // Row 1 of the surface must hold the start of source row 1, which is 40 * 4 = 160 bytes in. So
  // the copy steps through the source by the frame's row length, not by the surface's.
  EXPECT_EQ(surface.Row(1)[0], pixels[160]);
}

TEST(ClearSurface, ZeroesPitchTimesHeightIncludingThePaddingWithoutHoldingMemory) {
  Log log;
  LoggedSurface surface("background", log, 101, 3, 3);
  surface.Fill(0xAA);
  // ClearSurface is logged as a single Clear with no Lock, and the surface then reports IsClear.
  EXPECT_TRUE(ClearSurface(surface));
  EXPECT_EQ(log, (Log{"background.Clear"}));
  EXPECT_TRUE(surface.IsClear()) << "a black surface needs no memory until it is locked";

  const std::vector<std::uint8_t> bytes = surface.Bytes();
  // The clear covers pitch times height, padding included. A 101-pixel row at 3 bytes is 303
  // bytes, and every byte up to the pitch must be 0.
  EXPECT_EQ(bytes.size(), std::size_t(surface.Pitch()) * 3);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_FALSE(surface.IsClear()) << "a lock hands out memory that may be written";

  // Written after the clear, then cleared again: black again.
  surface.Fill(0x55);
  EXPECT_TRUE(ClearSurface(surface));
  const std::vector<std::uint8_t> again = surface.Bytes();
  EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(ClearSurface, FailedLockReturnsFalseAndLeavesTheBytes) {
  // Two ways a lock can fail: the surface is set to fail, or it is already locked through held. In
  // both cases ClearSurface returns false, the surface is not marked clear and the bytes stay
  // 0xAA.
  for (bool lockedElsewhere : {false, true}) {
    Log log;
    LoggedSurface surface("background", log, 3, 3, 2);
    surface.Fill(0xAA);
    SurfaceLock held;
    if (lockedElsewhere) {
      ASSERT_TRUE(surface.Lock(held));
    } else {
      surface.FailLocks(true);
    }
    EXPECT_FALSE(ClearSurface(surface));
    EXPECT_FALSE(surface.IsClear());
    EXPECT_EQ(surface.Row(2)[0], 0xAA);
  }
}

// A second Lock while the first is held fails and leaves its lock's bits null; after Unlock, the
// same Lock succeeds.
TEST(MemorySurface, SecondLockFailsUntilUnlocked) {
  MemorySurface surface(5, 5, 2);
  SurfaceLock first, second;
  ASSERT_TRUE(surface.Lock(first));
  // The 10-byte row of 5 pixels at 2 bytes gets a 64-byte pitch.
  EXPECT_EQ(first.pitch, 64);
  EXPECT_EQ(first.height, 5);
  EXPECT_FALSE(surface.Lock(second));
  EXPECT_EQ(second.bits, nullptr);
  surface.Unlock();
  EXPECT_TRUE(surface.Lock(second));
}

// A frame's surface lies over the frame's pixel buffer only where its rows
// would fall as they are: at a pitch that is the row itself.
TEST(MemorySurface, LiesOverAFramesPixelsOnlyWhenItsRowsFallThere) {
  // bytesShort takes bytes off the buffer, so a buffer one byte short of three full rows cannot be
  // shared.
  struct Case {
    const char* what;
    std::int32_t width;
    int bytesPerPixel;
    std::int64_t bytesShort;
    bool shared;
  };
  // clang-format off
  const Case cases[] = {
      {"rows of 64 bytes at 32 bits", 16, 4, 0, true},
      {"rows of 128 bytes at 16 bits", 64, 2, 0, true},
      {"rows of 192 bytes at 24 bits", 64, 3, 0, true},
      {"rows of 60 bytes, padded to 64", 15, 4, 0, false},
      {"rows of 63 bytes at 24 bits", 21, 3, 0, false},
      {"a buffer a byte short", 16, 4, 1, false},
  };
  // clang-format on
  constexpr std::int32_t kHeight = 3;
  for (const Case& c : cases) {
    // Width times bytes per pixel times 3 rows, less bytesShort: 16 * 4 * 3 = 192 for the first
    // case and 191 for the last.
    const std::int64_t size = std::int64_t(c.width) * c.bytesPerPixel * kHeight - c.bytesShort;
    const std::shared_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(size)]());
    // In every case here For returns a surface; the case only decides whether that surface shares
    // the buffer.
    const auto surface = MemorySurface::For(c.width, kHeight, c.bytesPerPixel, pixels, size);
    ASSERT_NE(surface, nullptr) << c.what;
    EXPECT_EQ(surface->SharesMemory(), c.shared) << c.what;
    SurfaceLock lock;
    ASSERT_TRUE(surface->Lock(lock)) << c.what;
    // A shared surface's lock hands out the buffer's own memory; an unshared one hands out memory
    // of its own.
    EXPECT_EQ(lock.bits == pixels.get(), c.shared) << c.what;
    // The pitch is PitchFor's value either way. In the shared cases it equals the packed row, for
    // example 64 bytes for 16 pixels at 4 bytes.
    EXPECT_EQ(lock.pitch, MemorySurface::PitchFor(c.width, c.bytesPerPixel)) << c.what;
    EXPECT_EQ(lock.height, kHeight) << c.what;
    surface->Unlock();
  }
}

// The upload then has nothing to copy; the surface keeps the memory when the
// frame's buffer is released first, and a clear gives it black memory of its
// own.
TEST(MemorySurface, OverAFramesPixelsShowsThemAndOutlivesTheBuffer) {
  constexpr std::int32_t kWidth = 16, kHeight = 3, kRow = kWidth * 4;
  const auto pattern = PatternPixels(kRow * kHeight);
  std::shared_ptr<std::uint8_t[]> pixels(new std::uint8_t[pattern.size()]);
  std::copy(pattern.begin(), pattern.end(), pixels.get());
  const auto surface = MemorySurface::For(kWidth, kHeight, 4, pixels, std::int64_t(pattern.size()));
  ASSERT_TRUE(UploadPixels(*surface, pixels.get(), kWidth, kHeight, 32));
  pixels.reset();
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_TRUE(std::equal(surface->Row(y), surface->Row(y) + kRow, pattern.begin() + y * kRow)) << "row " << y;
  }
  // After Clear the surface stops sharing, and its lock then hands out 64 * 3 = 192 zero bytes.
  ASSERT_TRUE(surface->Clear());
  EXPECT_FALSE(surface->SharesMemory());
  SurfaceLock lock;
  ASSERT_TRUE(surface->Lock(lock));
  EXPECT_TRUE(std::all_of(lock.bits, lock.bits + kRow * kHeight, [](std::uint8_t b) { return b == 0; }));
  surface->Unlock();
}

// state is declared last, so it is destroyed first, along with the fake driver it owns. The script
// and log that driver keeps references to therefore outlive it; changing script.failSurfaces later
// reaches the driver.
struct DisplayWithDriver {
  Log log;
  display_fakes::DriverScript script;
  ViewerState state;
  DisplayWithDriver() {
    state.directDraw = std::make_unique<display_fakes::FakeDisplayDriver>(script, log);
    state.screenWidth = 640;
    state.screenHeight = 480;
  }
};

TEST(CreateOffscreenSurface, AsksTheDriverForTheSizeAndPassesOnItsAnswer) {
  DisplayWithDriver display;
  // The driver makes a surface of exactly the size asked for. Once failSurfaces is set it makes
  // none, and CreateOffscreenSurface hands the null back.
  auto surface = CreateOffscreenSurface(display.state, 101, 7);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), 101);
  EXPECT_EQ(surface->Height(), 7);
  display.script.failSurfaces = true;
  EXPECT_EQ(CreateOffscreenSurface(display.state, 101, 7), nullptr);
}

TEST(CreateOffscreenSurface, WithoutADriverGivesNone) {
  ViewerState state;
  // A state with no directDraw gives null instead of failing.
  EXPECT_EQ(CreateOffscreenSurface(state, 10, 10), nullptr);
}

TEST(PrepareBackgroundSurface, MakesAScreenSizedBlackSurfaceOnce) {
  DisplayWithDriver display;
  // The first call makes a surface of the stored screen size, 640x480, and clears it, so every
  // byte of pitch times 480 is 0.
  PrepareBackgroundSurface(display.state);
  auto* background = dynamic_cast<LoggedSurface*>(display.state.backgroundSurface.get());
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Width(), 640);
  EXPECT_EQ(background->Height(), 480);
  EXPECT_TRUE(background->IsClear());
  const std::vector<std::uint8_t> bytes = background->Bytes();
  EXPECT_EQ(bytes.size(), std::size_t(background->Pitch()) * 480);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));

  // With a background already in place, a second call makes nothing: the same surface stays and
  // nothing is logged.
  display.log.clear();
  PrepareBackgroundSurface(display.state);
  EXPECT_EQ(display.state.backgroundSurface.get(), background);
  EXPECT_TRUE(display.log.empty());
}

TEST(PrepareBackgroundSurface, FailureIsSilentAndTheNextCallTriesAgain) {
  DisplayWithDriver display;
  display.script.failSurfaces = true;
  // A failed creation leaves backgroundSurface null, so the next call tries again. The log then
  // holds two 640x480 requests.
  PrepareBackgroundSurface(display.state);
  EXPECT_EQ(display.state.backgroundSurface, nullptr);
  display.script.failSurfaces = false;
  PrepareBackgroundSurface(display.state);
  EXPECT_NE(display.state.backgroundSurface, nullptr);
  EXPECT_EQ(std::count(display.log.begin(), display.log.end(), "driver.CreateSurface 640x480"), 2);
}

// Which surfaces exist and which are lost, whether a pixel buffer exists, and the exact calls
// expected.
struct RestoreCase {
  const char* name;
  bool primaryLost;
  bool hasImage;
  bool imageLost;
  bool hasPixels;
  Log expected;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RestoreSurfacesOrder : public ::testing::TestWithParam<RestoreCase> {};

// RestoreSurfaces asks the primary first, and only a lost primary leads it to restore the primary
// and then ask the image. A lost image is restored and, if there is a pixel buffer, refilled under
// one lock. A lost image under a primary that was not lost is left alone.
TEST_P(RestoreSurfacesOrder, LooksAtTheImageOnlyWhenThePrimaryWasLost) {
  const RestoreCase& c = GetParam();
  Log log;
  ViewerState state;
  auto primary = std::make_unique<display_fakes::FakePrimarySurface>(log);
  primary->lost = c.primaryLost;
  state.primarySurface = std::move(primary);
  // A 3x2 frame at 16 bits has 6-byte rows, 12 bytes in all, to match the 12-byte buffer.
  state.width = 3;
  state.height = 2;
  state.bitsPerPixel = 16;
  const auto pixels = PatternPixels(12);
  if (c.hasPixels) {
    state.pixelBuffer = AllocatePixelBuffer(12);
    std::copy(pixels.begin(), pixels.end(), state.pixelBuffer.get());
  }
  LoggedSurface* image = nullptr;
  if (c.hasImage) {
    auto surface = std::make_unique<LoggedSurface>("image", log, 3, 2, 2);
    surface->Fill(0xAA);
    if (c.imageLost) surface->MarkLost();
    image = surface.get();
    state.imageSurface = std::move(surface);
  }

  RestoreSurfaces(state);

  EXPECT_EQ(log, c.expected);
  // Only when the primary and the image were both lost, and there are pixels, is the image
  // refilled, at 6 bytes a row. In every other case it keeps its 0xAA.
  if (image && c.primaryLost && c.imageLost && c.hasPixels) {
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 6, image->Row(0)));
    EXPECT_TRUE(std::equal(pixels.begin() + 6, pixels.end(), image->Row(1)));
  } else if (image) {
    EXPECT_EQ(image->Row(0)[0], 0xAA);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreSurfacesOrder,
    ::testing::Values(
        RestoreCase{"NothingLost", false, true, false, true, {"primary.IsLost"}},
        RestoreCase{"OnlyImageLost", false, true, true, true, {"primary.IsLost"}},
        RestoreCase{"PrimaryLostNoImage", true, false, false, true, {"primary.IsLost", "primary.Restore"}},
        RestoreCase{"PrimaryLostImageKept",
                    true, true, false, true, {"primary.IsLost", "primary.Restore", "image.IsLost"}},
        RestoreCase{"BothLost",
                    true,
                    true,
                    true,
                    true,
                    {"primary.IsLost", "primary.Restore", "image.IsLost", "image.Restore", "image.Lock",
                     "image.Unlock"}},
        RestoreCase{"BothLostNoPixelBuffer",
                    true,
                    true,
                    true,
                    false,
                    {"primary.IsLost", "primary.Restore", "image.IsLost", "image.Restore"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(RestoreSurfaces, LostBackgroundIsRestoredAndClearedOnlyWithThePrimary) {
  for (bool primaryLost : {false, true}) {
    Log log;
    ViewerState state;
    auto primary = std::make_unique<display_fakes::FakePrimarySurface>(log);
    primary->lost = primaryLost;
    state.primarySurface = std::move(primary);
    auto background = std::make_unique<LoggedSurface>("background", log, 4, 4, 4);
    background->Fill(0xAA);
    background->MarkLost();
    LoggedSurface* backgroundView = background.get();
    state.backgroundSurface = std::move(background);

    RestoreSurfaces(state);

    // The background is lost in both runs, but only the run with a lost primary restores and
    // clears it; otherwise its bytes stay 0xAA.
    EXPECT_EQ(backgroundView->IsLost(), !primaryLost);
    // This is the last byte of the last row: 4 pixels at 4 bytes make a 16-byte row, so it sits at
    // 3 * pitch + 15.
    EXPECT_EQ(backgroundView->Bytes()[3 * std::size_t(backgroundView->Pitch()) + 15], primaryLost ? 0 : 0xAA);
  }
}

}  // namespace
}  // namespace noxa
