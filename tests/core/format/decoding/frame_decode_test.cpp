// DecodePicture: each format holds what DecodeFrame or the true-colour
// widening gives, RGBA has the key clear exactly where the viewer's mask
// hides it, and a refused frame says why.

#include <gtest/gtest.h>

#include "core/viewer/viewer_commands_fixture.h"
#include "display/key_mask.h"
#include "format/decoding/frame_decode.h"
#include "format/decoding/key_colour.h"
#include "format/reading/frame_set_reader.h"
#include "format/reading/open_container.h"

#include <sys/resource.h>

namespace noxa {
namespace {

using test::Bytes;
using test::Words;

struct KeyCase {
  const char* name;
  Bytes file;
};

// Where two palette entries share a colour, and where neighbours of the key
// word differ from it by one bit.
std::vector<KeyCase> KeyCases() {
  Palette twins{};  // every entry black, the key's (0) and 7 among them, but 1, red
  twins[3 * 1] = 63;
  return {
      {"walk.tgp", test::MakeTgp({{0, 3, 2, Words({kDefaultWordKey, 0xF81E, 0x0000, 0xF83F, kDefaultWordKey, 0x1})}})},
      {"gem.taf", test::MakeTaf(kVideo8, {{1, 2, 2, Bytes{1, 0, 2, 7, 1, 1}}}, &twins)},
  };
}

TEST(DecodePicture, RgbaIsTrueColourAndTheKeyIsClearWhereTheViewerHidesIt) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.name);
    test::Viewer viewer(32);
    viewer.Open(c.name, c.file);
    ASSERT_EQ(viewer.state.fileOpen, 1);
    const KeyMask mask = MakeKeyMask(viewer.state, {.keyTransparent = true});

    OpenedContainer opened = OpenContainer(FileStream::FromBytes(c.file));
    const FrameEntry row = FrameOf(opened.set, 0);
    const DecodedPicture keyed =
        DecodePicture(*opened.file, opened.set, row, PixelFormat::Rgba32, {.clearKey = DefaultKey(opened.set.video)});
    const DecodedPicture plain = DecodePicture(*opened.file, opened.set, row, PixelFormat::Rgba32);
    const DecodedPicture truth = DecodePicture(*opened.file, opened.set, row, PixelFormat::Rgb24);
    ASSERT_TRUE(keyed && plain && truth);
    EXPECT_EQ(keyed.picture.format, PixelFormat::Rgba32);
    ASSERT_EQ(keyed.picture.bytes.size(), mask.hidden.size() * 4);
    ASSERT_EQ(truth.picture.bytes.size(), mask.hidden.size() * 3);
    for (std::size_t i = 0; i < mask.hidden.size(); ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(keyed.picture.bytes[4 * i + channel], truth.picture.bytes[3 * i + channel]) << "pixel " << i;
      }
      EXPECT_EQ(keyed.picture.bytes[4 * i + 3], mask.hidden[i] ? 0 : 255) << "pixel " << i;
      EXPECT_EQ(plain.picture.bytes[4 * i + 3], 255) << "pixel " << i;
    }
    EXPECT_TRUE(mask.any);
  }
}

// Every word, and a frame whose pixels end part-way through a run of the
// widening, decode to the word's true colour, clear only where the key is.
TEST(DecodePicture, EveryWordWidensToItsTrueColour) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"every word once", 256, 256}, Case{"a run cut short", 17, 19}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint16_t> words(std::size_t(c.width * c.height));
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = std::uint16_t(words.size() == 65536 ? i : i * 40503);
    words[words.size() / 2] = kDefaultWordKey;
    Bytes stored;
    for (const std::uint16_t word : words) test::PutLe16(stored, word);
    const Bytes bytes = test::MakeTgp({{0, c.width, c.height, stored}});
    OpenedContainer opened = OpenContainer(FileStream::FromBytes(bytes));
    const FrameEntry row = FrameOf(opened.set, 0);
    const DecodedPicture keyed =
        DecodePicture(*opened.file, opened.set, row, PixelFormat::Rgba32, {.clearKey = DefaultKey(opened.set.video)});
    const DecodedPicture plain = DecodePicture(*opened.file, opened.set, row, PixelFormat::Rgba32);
    ASSERT_TRUE(keyed && plain);
    for (std::size_t i = 0; i < words.size(); ++i) {
      const TrueColour want = WordToTrueColour(words[i]);
      const std::uint8_t alpha = words[i] == kDefaultWordKey ? 0 : 255;
      ASSERT_EQ(std::vector<std::uint8_t>(&keyed.picture.bytes[4 * i], &keyed.picture.bytes[4 * i + 4]),
                (std::vector<std::uint8_t>{want.red, want.green, want.blue, alpha}))
          << "pixel " << i << ", word " << words[i];
      ASSERT_EQ(plain.picture.bytes[4 * i + 3], 255) << "pixel " << i;
    }
  }
}

TEST(DecodePicture, ClearColourMatchesAtTheFilesPrecisionAndKeepsTheColour) {
  // Magenta as the files store it widens to (255, 3, 255); #ff00ff finds it,
  // a colour one 5-6-5 step away does not.
  Picture picture{PixelFormat::Rgba32, 3, 1, {255, 3, 255, 255, 255, 4, 255, 255, 247, 0, 255, 255}};
  ClearColour(picture, {255, 0, 255});
  EXPECT_EQ(std::vector<std::uint8_t>(picture.bytes.begin(), picture.bytes.end()),
            (std::vector<std::uint8_t>{255, 3, 255, 0, 255, 4, 255, 255, 247, 0, 255, 255}));
}

// Each format the decoders write holds what DecodeFrame writes into a buffer
// of its own, with the same report.
TEST(DecodePicture, HoldsWhatDecodeFrameWrites) {
  const Bytes bytes = test::MakeTgp({test::RawFrame(3, 2)});
  auto file = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*file);
  for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Bgr24, PixelFormat::Bgrx32, PixelFormat::Index8}) {
    SCOPED_TRACE(BytesPerPixelOf(format));
    const DecodedPicture decoded = DecodePicture(*file, set, set.frameTable[0], format);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.picture.format, format);
    EXPECT_EQ(decoded.picture.width, 3);
    EXPECT_EQ(decoded.picture.height, 2);
    Bytes want(std::size_t(3 * 2 * BytesPerPixelOf(format)));
    const DecodeReport wantReport = DecodeFrame(*file, set, StreamOf(set.frameTable[0]), {format, 3, 2, want});
    EXPECT_EQ(Bytes(decoded.picture.bytes.begin(), decoded.picture.bytes.end()), want);
    EXPECT_EQ(decoded.report, wantReport);
  }
}

// Limits the process's address space while it lives, so that an allocation
// of a largest frame fails; lifted again at the end.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::uint64_t extraBytes) {
    if (getrlimit(RLIMIT_AS, &old_) != 0) return;
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    if (pages <= 0) return;
    rlimit limit = old_;
    limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + extraBytes;
    set_ = setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() {
    if (set_) setrlimit(RLIMIT_AS, &old_);
  }
  bool Set() const { return set_; }

 private:
  rlimit old_{};
  bool set_ = false;
};

// The refusal reaches the caller: too large (a negative side, past the
// limit), out of memory, or none; a refused picture is empty and nothing is
// read.
TEST(DecodePicture, SaysWhyAFrameHasNoPicture) {
  const Bytes bytes =
      test::MakeTgp({test::RawFrame(3, 2), {0, 4, 0, {}}, {0, -2, 3, {}}, {0, 16385, 8192, {}}, {0, 16384, 8192, {}}});
  auto file = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*file);
  struct Case {
    const char* name;
    int frame;
    PictureRefusal want;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"fine", 0, PictureRefusal::None, 3 * 2 * 4},
      {"a side of 0: a picture of no bytes", 1, PictureRefusal::None, 0},
      {"a negative side", 2, PictureRefusal::TooLarge, 0},
      {"more than kMaxFramePixels", 3, PictureRefusal::TooLarge, 0},
  };
  for (const Case& c : cases) {
    const DecodedPicture decoded = DecodePicture(*file, set, set.frameTable[std::size_t(c.frame)], PixelFormat::Rgba32);
    EXPECT_EQ(decoded.refusal, c.want) << c.name;
    EXPECT_EQ(bool(decoded), c.want == PictureRefusal::None) << c.name;
    EXPECT_EQ(decoded.picture.bytes.size(), c.bytes) << c.name;
    if (!decoded) {
      EXPECT_EQ(decoded.report, DecodeReport{}) << c.name;
    }
  }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory takes no address-space limit";
#else
  // The largest frame allowed needs 512 MiB at 4 bytes a pixel.
  const AddressSpaceLimit limit(64u << 20);
  if (!limit.Set()) GTEST_SKIP() << "the address space cannot be limited here";
  const DecodedPicture short_ = DecodePicture(*file, set, set.frameTable[4], PixelFormat::Rgba32);
  EXPECT_EQ(short_.refusal, PictureRefusal::OutOfMemory);
  EXPECT_TRUE(short_.picture.bytes.empty());
#endif
}

}  // namespace
}  // namespace noxa
