/*
 * Fakes of the display ports that let a test see the order of display calls. The platform, driver,
 * primary surface and logged memory surfaces each append one string per call to a Log the test
 * owns, so that vector must outlive all of them. A DriverScript, held by reference from the
 * platform into every driver it creates, decides which call fails and what mode is read. The
 * primary surface and clipper take their failure flags from it once, when they are made.
 * MessageRecorder stands in for the user interface: it keeps each message box and answers every
 * dialog as cancelled.
 */
#pragma once
// Fakes of the display ports for tests: a driver, a primary surface and
// memory surfaces that write what is asked of them into one shared log and
// fail where a test says, and a user interface that records message boxes.

#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/memory_surface.h"
#include "ports/display_driver.h"
#include "ports/user_interface.h"

namespace noxa::display_fakes {

using Log = std::vector<std::string>;

// A memory surface that logs IsLost, Restore, Lock and Unlock under its name.
class LoggedSurface : public MemorySurface {
 public:
  LoggedSurface(std::string name, Log& log, std::int32_t width, std::int32_t height, int bytesPerPixel)
      : MemorySurface(width, height, bytesPerPixel), name_(std::move(name)), log_(log) {}

  // Each override logs before it delegates, so the entry appears even when the base call fails.
  bool Lock(SurfaceLock& lock) override {
    log_.push_back(name_ + ".Lock");
    return MemorySurface::Lock(lock);
  }
  void Unlock() override {
    log_.push_back(name_ + ".Unlock");
    MemorySurface::Unlock();
  }
  // IsLost is const, yet it can log because log_ is a reference, and the constness does not reach
  // the vector it refers to.
  bool IsLost() const override {
    log_.push_back(name_ + ".IsLost");
    return MemorySurface::IsLost();
  }
  void Restore() override {
    log_.push_back(name_ + ".Restore");
    MemorySurface::Restore();
  }
  bool Clear() override {
    log_.push_back(name_ + ".Clear");
    return MemorySurface::Clear();
  }

  // Sets every byte of the surface, padding included.
  void Fill(std::uint8_t value) {
    // Calls the base Lock rather than the logged override, so filling a new surface adds nothing
    // to the log; if the lock fails, the surface is left as it was.
    SurfaceLock lock;
    if (!MemorySurface::Lock(lock)) return;
    // Pitch times height covers each row's padding as well; for example, a pitch of 1604 and a
    // height of 600 gives 962400 bytes.
    std::memset(lock.bits, value, std::size_t(lock.pitch) * std::size_t(lock.height));
    MemorySurface::Unlock();
  }

  // Every byte, padding included, read through a lock that is not logged (a
  // cleared surface reads as zeros); empty when the lock fails.
  std::vector<std::uint8_t> Bytes() {
    SurfaceLock lock;
    if (!MemorySurface::Lock(lock)) return {};
    std::vector<std::uint8_t> bytes(lock.bits, lock.bits + std::size_t(lock.pitch) * std::size_t(lock.height));
    MemorySurface::Unlock();
    return bytes;
  }

 private:
  std::string name_;
  Log& log_;
};

struct BlitCall {
  Rect destination;
  // Points at the surface that was passed in, so it is valid only while that surface lives.
  const Surface* surface = nullptr;
  Rect source;
  std::vector<std::uint8_t> hidden;  // BlitMasked's mask; empty for a plain blit
};

class FakePrimarySurface : public PrimarySurface {
 public:
  explicit FakePrimarySurface(Log& log) : log_(log) {}

  // The clipper is recorded even when failSetClipper makes the call report failure.
  bool SetClipper(Clipper& clipper) override {
    log_.push_back("primary.SetClipper");
    attachedClipper = &clipper;
    return !failSetClipper;
  }
  bool IsLost() const override {
    log_.push_back("primary.IsLost");
    return lost;
  }
  // Restoring clears lost, so the next IsLost reports false until a test sets it again.
  void Restore() override {
    log_.push_back("primary.Restore");
    lost = false;
  }
  bool Blit(const Rect& destination, Surface& surface, const Rect& source) override {
    log_.push_back("primary.Blit");
    blits.push_back({destination, &surface, source, {}});
    return true;
  }
  bool BlitMasked(const Rect& destination, Surface& surface, const Rect& source,
                  std::span<const std::uint8_t> hidden) override {
    log_.push_back("primary.BlitMasked");
    // Copies the mask, since the span only borrows it for the length of the call.
    blits.push_back({destination, &surface, source, {hidden.begin(), hidden.end()}});
    return true;
  }
  bool BlitDevicePixels(const Rect& destination, Surface& surface, const Rect& source,
                        std::span<const std::uint8_t> hidden) override {
    // Recorded exactly as BlitMasked is, so only the log entry tells the two apart.
    log_.push_back("primary.BlitDevicePixels");
    blits.push_back({destination, &surface, source, {hidden.begin(), hidden.end()}});
    return true;
  }

  bool lost = false;
  bool failSetClipper = false;
  Clipper* attachedClipper = nullptr;
  std::vector<BlitCall> blits;

 private:
  Log& log_;
};

class FakeClipper : public Clipper {
 public:
  explicit FakeClipper(bool fail) : fail_(fail) {}
  // Keeps the window it was given whether or not it reports failure.
  bool SetWindow(WindowHandle w) override {
    window = w;
    return !fail_;
  }
  WindowHandle window = nullptr;

 private:
  bool fail_;
};

// Which driver call fails, and what the display mode is.
struct DriverScript {
  // ReadDisplayMode hands back this mode as it stands at the time of the call.
  DisplayMode mode{800, 600, 16, 0xf800, 0x7e0, 0x1f, 0};
  bool failAttachToWindow = false;
  bool failReadDisplayMode = false;
  bool failPrimary = false;
  bool failClipper = false;
  bool failSetWindow = false;
  bool failSetClipper = false;
  bool failSurfaces = false;
  // Bytes every new offscreen surface starts with, so a missed clear shows.
  std::uint8_t surfaceFill = 0xAA;
};

class FakeDisplayDriver : public DisplayDriver {
 public:
  // Holds the script by reference, so the script must outlive the driver. Later changes to it are
  // seen by ReadDisplayMode and by whatever is created afterwards.
  FakeDisplayDriver(const DriverScript& script, Log& log) : script_(script), log_(log) {}

  bool AttachToWindow(WindowHandle window) override {
    log_.push_back("driver.AttachToWindow");
    cooperativeWindow = window;
    return !script_.failAttachToWindow;
  }
  bool ReadDisplayMode(DisplayMode& mode) override {
    log_.push_back("driver.ReadDisplayMode");
    if (script_.failReadDisplayMode) return false;
    mode = script_.mode;
    return true;
  }
  std::unique_ptr<PrimarySurface> CreatePrimarySurface() override {
    log_.push_back("driver.CreatePrimarySurface");
    if (script_.failPrimary) return nullptr;
    auto primary = std::make_unique<FakePrimarySurface>(log_);
    // Copied once here, so changing the script later does not affect a primary surface already
    // made.
    primary->failSetClipper = script_.failSetClipper;
    return primary;
  }
  std::unique_ptr<Clipper> CreateClipper() override {
    log_.push_back("driver.CreateClipper");
    if (script_.failClipper) return nullptr;
    // failSetWindow is likewise fixed when the clipper is created.
    return std::make_unique<FakeClipper>(script_.failSetWindow);
  }
  std::unique_ptr<Surface> CreateSurface(std::int32_t width, std::int32_t height) override {
    log_.push_back("driver.CreateSurface " + std::to_string(width) + "x" + std::to_string(height));
    if (script_.failSurfaces) return nullptr;
    // bitsPerPixel * 2 / 16 is the byte count per pixel: 16 bits gives 32 / 16 = 2, and 32 bits
    // gives 4.
    auto surface =
        std::make_unique<LoggedSurface>("surface", log_, width, height, int(script_.mode.bitsPerPixel * 2 / 16));
    // Pre-filled with script_.surfaceFill through the unlogged lock, so the log shows only the
    // CreateSurface entry for a new surface.
    surface->Fill(script_.surfaceFill);
    return surface;
  }

  WindowHandle cooperativeWindow = nullptr;

 private:
  const DriverScript& script_;
  Log& log_;
};

class FakeDisplayPlatform : public DisplayPlatform {
 public:
  explicit FakeDisplayPlatform(Log& log) : log_(log) {}
  std::unique_ptr<DisplayDriver> CreateDriver() override {
    log_.push_back("platform.CreateDriver");
    if (failCreate) return nullptr;
    // Each driver shares this platform's script and log, so the platform must outlive every driver
    // it creates.
    return std::make_unique<FakeDisplayDriver>(script, log_);
  }

  DriverScript script;
  bool failCreate = false;

 private:
  Log& log_;
};

struct RecordedMessage {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
};

// Records message boxes; the other operations do nothing.
class MessageRecorder : public UserInterface {
 public:
  // Keeps every call in order, duplicates included, so a test can check both count and sequence.
  void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override {
    messages.push_back({text, caption, icon});
  }
  std::optional<ChosenFile> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  int GotoFrameDialog(int currentFrame, int) override { return currentFrame; }
  void RequestRepaint() override {}

  std::vector<RecordedMessage> messages;
};

}  // namespace noxa::display_fakes
