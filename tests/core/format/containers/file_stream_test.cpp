#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format/containers/file_stream.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

using test::Bytes;

constexpr std::int64_t kWindow = 64 * 1024;  // the stream's buffer over a file

// Bytes whose value changes with their position in a way that does not repeat
// at any power of two, so a read from the wrong place shows.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 8) ^ (i >> 16));
  return bytes;
}

std::uint16_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// How a stream gets its bytes: through its window over the file, from a
// file read whole at open, from bytes handed to it, or from the bytes cut
// into pieces that lie end to end (of 1, 2, 3, ... bytes, a last long one).
enum class Source { File, WholeFile, Memory, Pieces };

std::shared_ptr<const std::vector<StreamPiece>> PiecesOf(const Bytes& bytes, std::size_t cuts) {
  auto whole = std::make_shared<const Bytes>(bytes);
  auto pieces = std::make_shared<std::vector<StreamPiece>>();
  std::size_t at = 0;
  for (std::size_t size = 1; at < whole->size(); ++size) {
    const std::size_t take = size > cuts ? whole->size() - at : std::min(size, whole->size() - at);
    pieces->push_back({std::int64_t(at), std::span<const std::uint8_t>(whole->data() + at, take), whole});
    at += take;
  }
  return pieces;
}

// Each test runs over each source with the same bytes.
class FileStreamTest : public ::testing::TestWithParam<Source> {
 protected:
  std::unique_ptr<FileStream> Make(const Bytes& bytes) {
    switch (GetParam()) {
      case Source::File: return FileStream::Open(folder_.Write("stream.bin", bytes));
      case Source::WholeFile: return FileStream::ReadWhole(folder_.Write("stream.bin", bytes), kWholeLimit);
      case Source::Pieces: return FileStream::FromPieces(PiecesOf(bytes, 40));
      case Source::Memory: break;
    }
    return FileStream::FromBytes(bytes);
  }

  static constexpr std::int64_t kWholeLimit = 4 * kWindow;

 private:
  test::TempFolder folder_;
};

INSTANTIATE_TEST_SUITE_P(EachSource, FileStreamTest,
                         ::testing::Values(Source::File, Source::WholeFile, Source::Memory, Source::Pieces),
                         [](const auto& info) {
                           switch (info.param) {
                             case Source::File: return "File";
                             case Source::WholeFile: return "WholeFile";
                             case Source::Pieces: return "Pieces";
                             case Source::Memory: break;
                           }
                           return "Memory";
                         });

TEST_P(FileStreamTest, BlockReadsReturnTheBytesInOrderAcrossBuffers) {
  const Bytes data = Pattern(3 * kWindow + 123);
  auto stream = Make(data);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Size(), std::int64_t(data.size()));
  Bytes got;
  std::uint8_t block[1000];
  while (std::size_t n = stream->Read(block, sizeof block)) {
    got.insert(got.end(), block, block + n);
    EXPECT_EQ(stream->Tell(), std::int64_t(got.size()));
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(stream->Read(block, 1), 0u);
}

TEST_P(FileStreamTest, WordsAreReadAcrossTheBufferBoundary) {
  const Bytes data = Pattern(2 * kWindow + 10);
  auto stream = Make(data);
  // From an odd start every word straddles the boundary's byte pairs, and
  // one of them is split between two fills.
  stream->Seek(1);
  for (std::size_t at = 1; at + 1 < data.size(); at += 2) {
    std::uint16_t word = 0;
    ASSERT_TRUE(stream->ReadWord(word)) << "at " << at;
    ASSERT_EQ(word, WordAt(data, at)) << "at " << at;
  }
  stream->Seek(kWindow - 1);
  std::uint16_t word = 0;
  ASSERT_TRUE(stream->ReadWord(word));
  EXPECT_EQ(word, WordAt(data, kWindow - 1));
  EXPECT_EQ(stream->Tell(), kWindow + 1);
}

TEST_P(FileStreamTest, SeeksBackAndForthReadFromTheNewPosition) {
  const Bytes data = Pattern(3 * kWindow);
  auto stream = Make(data);
  const std::int64_t positions[] = {100, 50, 70000, 10, kWindow - 1, 2 * kWindow + 5, kWindow, 0, 3 * kWindow - 1};
  for (std::int64_t position : positions) {
    ASSERT_TRUE(stream->Seek(position));
    EXPECT_EQ(stream->Tell(), position);
    std::uint8_t byte = 0;
    ASSERT_TRUE(stream->ReadByte(byte)) << "at " << position;
    EXPECT_EQ(byte, data[std::size_t(position)]) << "at " << position;
    EXPECT_EQ(stream->Tell(), position + 1);
  }
}

TEST_P(FileStreamTest, PastTheEndReadsNothingAndANegativeSeekKeepsThePosition) {
  const Bytes data = Pattern(1000);
  auto stream = Make(data);
  ASSERT_TRUE(stream->Seek(5000));
  EXPECT_EQ(stream->Tell(), 5000);
  std::uint8_t block[16];
  std::uint16_t word;
  EXPECT_EQ(stream->Read(block, sizeof block), 0u);
  EXPECT_FALSE(stream->ReadWord(word));
  EXPECT_EQ(stream->Fill(), 0u);

  ASSERT_TRUE(stream->Seek(990));
  EXPECT_EQ(stream->Read(block, sizeof block), 10u);  // a short read at the end
  EXPECT_EQ(stream->Tell(), 1000);

  ASSERT_TRUE(stream->Seek(300));
  EXPECT_FALSE(stream->Seek(-4));
  EXPECT_EQ(stream->Tell(), 300);
  std::uint8_t byte;
  ASSERT_TRUE(stream->ReadByte(byte));
  EXPECT_EQ(byte, data[300]);
}

TEST_P(FileStreamTest, ALoneLastByteIsConsumedButGivesNoWord) {
  auto stream = Make({1, 2, 3});
  std::uint16_t word = 0;
  ASSERT_TRUE(stream->ReadWord(word));
  EXPECT_EQ(word, 0x0201);
  EXPECT_FALSE(stream->ReadWord(word));
  EXPECT_EQ(stream->Tell(), 3);
}

TEST_P(FileStreamTest, DiscardSkipsAcrossBuffersAndStopsAtTheEnd) {
  const Bytes data = Pattern(2 * kWindow);
  auto stream = Make(data);
  stream->Seek(7);
  EXPECT_EQ(stream->Discard(kWindow + 3), std::size_t(kWindow + 3));
  std::uint8_t byte;
  ASSERT_TRUE(stream->ReadByte(byte));
  EXPECT_EQ(byte, data[kWindow + 10]);
  EXPECT_EQ(stream->Discard(3 * kWindow), std::size_t(kWindow - 11));
  EXPECT_EQ(stream->Tell(), 2 * kWindow);
}

TEST_P(FileStreamTest, AnEmptyStreamHasNothingToRead) {
  auto stream = Make({});
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Size(), 0);
  std::uint8_t byte;
  EXPECT_FALSE(stream->ReadByte(byte));
  EXPECT_EQ(stream->Fill(), 0u);
}

TEST(FileStream, OpeningAMissingFileGivesNothing) {
  test::TempFolder folder;
  EXPECT_EQ(FileStream::Open((folder.Path() / "missing.tbf").string()), nullptr);
  EXPECT_EQ(FileStream::ReadWhole((folder.Path() / "missing.tbf").string(), kWindow), nullptr);
}

// Read whole, the stream keeps what the file held when opened, however the
// file changes later; past the limit it reads the file as it goes.
TEST(FileStream, AFileReadWholeKeepsItsBytesAndALargerOneIsReadAsItGoes) {
  test::TempFolder folder;
  const Bytes before = Pattern(2 * kWindow), after(2 * kWindow, 0xEE);
  const std::string path = folder.Write("frames.tgp", before);
  auto whole = FileStream::ReadWhole(path, 2 * kWindow);
  auto windowed = FileStream::ReadWhole(path, 2 * kWindow - 1);
  folder.Write("frames.tgp", after);
  for (auto* stream : {whole.get(), windowed.get()}) {
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->Seek(kWindow + 3));
  }
  std::uint8_t byte = 0;
  ASSERT_TRUE(whole->ReadByte(byte));
  EXPECT_EQ(byte, before[kWindow + 3]);
  ASSERT_TRUE(windowed->ReadByte(byte));
  EXPECT_EQ(byte, 0xEE);
}

// Between pieces and past the last, a stream over pieces has ended: a frame
// read from one piece never runs on into the next.
TEST(FileStream, PiecesWithRoomBetweenThemEndWhereEachDoes) {
  auto one = std::make_shared<const Bytes>(Bytes{1, 2, 3});
  auto two = std::make_shared<const Bytes>(Bytes{7, 8, 9, 10});
  auto pieces =
      std::make_shared<const std::vector<StreamPiece>>(std::vector<StreamPiece>{{0, *one, one}, {5, *two, two}});
  auto stream = FileStream::FromPieces(pieces);
  EXPECT_EQ(stream->Size(), 9);
  Bytes got(8, 0);
  EXPECT_EQ(stream->Read(got.data(), got.size()), 3u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 3), (Bytes{1, 2, 3}));
  std::uint8_t byte = 0;
  EXPECT_FALSE(stream->ReadByte(byte));
  ASSERT_TRUE(stream->Seek(4));
  EXPECT_FALSE(stream->ReadByte(byte));
  ASSERT_TRUE(stream->Seek(6));
  std::uint16_t word = 0;
  ASSERT_TRUE(stream->ReadWord(word));
  EXPECT_EQ(word, 0x0908);
  EXPECT_EQ(stream->Tell(), 8);
  EXPECT_EQ(stream->Read(got.data(), got.size()), 1u);
  EXPECT_EQ(got[0], 10);
  ASSERT_TRUE(stream->Seek(20));
  EXPECT_EQ(stream->Read(got.data(), 1), 0u);
  EXPECT_EQ(stream->Tell(), 20);
  EXPECT_EQ(FileStream::FromPieces(nullptr)->Fill(), 0u);
}

}  // namespace
}  // namespace noxa
