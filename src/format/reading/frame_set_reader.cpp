// The one reader of the three containers. It reads the whole file into a
// FrameSet and notes, as it goes, what does not fit the file: the viewer stays
// silent about those, the command-line tool prints them.

#include "format/reading/frame_set_reader.h"

#include <algorithm>

#include "format/reading/tgp_cut.h"

namespace noxa {
namespace {

bool Outside(std::int64_t offset, std::int64_t size, std::int64_t fileLength) {
  return offset < 0 || offset + size > fileLength;
}

void AddProblem(FrameSet& set, ReadProblem::Kind kind, int frame, std::int64_t value) {
  set.problems.push_back({kind, frame, value});
}

void ReadTbf(FileStream& file, FrameSet& set) {
  set.video = kVideo16;
  set.picture = ReadFrameHeader(file, 0);
}

void NoteTgpHeaders(FrameSet& set) {
  for (std::size_t i = 0; i < set.frameTable.size(); ++i) {
    const std::int64_t offset = set.frameTable[i].recordOffset;
    if (Outside(offset, kFrameHeaderSize, set.fileLength)) {
      AddProblem(set, ReadProblem::Kind::HeaderPastFile, int(i), offset);
    }
  }
}

// Offsets outside the file or into the table itself are what a table read
// from the pixels of a cut file gives.
bool LooksCut(const FrameSet& set) {
  const std::int64_t tableStart = set.fileLength - 4 * std::int64_t(set.frameTable.size());
  return std::any_of(set.frameTable.begin(), set.frameTable.end(), [&](const FrameEntry& row) {
    return Outside(row.recordOffset, kFrameHeaderSize, set.fileLength) || row.recordOffset >= tableStart;
  });
}

// The frames as followed from the start are kept beside the table's
// nonsense, whose offsets are then not worth saying.
void TakeCut(FrameSet& set, const TgpCut& cut) {
  std::erase_if(set.problems, [](const ReadProblem& problem) {
    return problem.kind == ReadProblem::Kind::HeaderPastFile || problem.kind == ReadProblem::Kind::OffsetTablePastFile;
  });
  static constexpr ReadProblem::Kind kKinds[] = {ReadProblem::Kind::EndsInHeader, ReadProblem::Kind::EndsInStream,
                                                 ReadProblem::Kind::EndsInTable};
  set.problems.push_back({kKinds[int(cut.part)], -1, cut.frame, set.fileLength});
  set.cutRows.assign(set.frameTable.size(), FrameEntry{});
  for (std::size_t i = 0; i < set.frameTable.size(); ++i) {
    if (i < cut.rows.size()) set.cutRows[i] = cut.rows[i];
    if (i >= cut.rows.size()) set.problems.push_back({ReadProblem::Kind::MissingFrame, int(i), 0, 0});
  }
}

void ReadTgp(FileStream& file, FrameSet& set) {
  const TgpHeader header = ReadTgpHeader(file);
  set.video = kVideo16;
  set.numFrames = header.frameCount;
  if (set.numFrames < 0) AddProblem(set, ReadProblem::Kind::NegativeCount, -1, set.numFrames);
  if (header.fileLength < 8) {
    set.problems.push_back({ReadProblem::Kind::EndsInFileHeader, -1, 0, header.fileLength});
    return;
  }
  if (set.numFrames >= 0 && 8 + 4 * std::int64_t(set.numFrames) > header.fileLength) {
    AddProblem(set, ReadProblem::Kind::OffsetTablePastFile, -1, set.numFrames);
  }
  std::vector<std::int32_t> offsets;
  if (!AllocateOffsetTable(set.numFrames, offsets)) {
    set.tableStatus = FrameTableStatus::NoOffsetTable;
    return;
  }
  ReadTgpOffsetTable(file, header.fileLength, offsets);
  if (!AllocateFrameTable(set.numFrames, set.frameTable)) {
    set.tableStatus = FrameTableStatus::NoFrameTable;
    return;
  }
  FillTgpFrameTable(file, offsets, set.frameTable);
  NoteTgpHeaders(set);
  if (LooksCut(set)) {
    if (const std::optional<TgpCut> cut = FindTgpCut(file, set.numFrames)) TakeCut(set, *cut);
  }
}

// The chain goes on after every record but the last.
void NoteTafChain(FrameSet& set) {
  for (std::size_t i = 0; i + 1 < set.frameTable.size(); ++i) {
    const std::int64_t next = set.frameTable[i].recordOffset;
    if (Outside(next, kTafRecordSize, set.fileLength)) {
      AddProblem(set, ReadProblem::Kind::NextRecordPastFile, int(i), next);
    }
  }
}

// A TAF cut short: where it ends, and the frames whose records lie past the
// end. The rows read there are zero, so they are said to be missing rather
// than read as a chain that loops.
void NoteTafCut(FrameSet& set) {
  const auto missingFrom = [&set](std::size_t first) {
    for (std::size_t i = first; i < set.frameTable.size(); ++i) {
      set.problems.push_back({ReadProblem::Kind::MissingFrame, int(i), 0, 0});
    }
  };
  if (set.fileLength < kTafDirectoryOffset) {
    set.problems.push_back({ReadProblem::Kind::EndsInTafHeader, -1, 0, set.fileLength});
    return missingFrom(0);
  }
  std::int64_t at = kTafDirectoryOffset;
  for (std::size_t i = 0; i < set.frameTable.size(); ++i) {
    if (at + kTafRecordSize > set.fileLength) {
      if (at < set.fileLength) set.problems.push_back({ReadProblem::Kind::EndsInHeader, -1, int(i), set.fileLength});
      return missingFrom(i);
    }
    at = NextTafRecordAt(at, set.frameTable[i].recordOffset);
  }
}

void ReadTaf(FileStream& file, FrameSet& set) {
  const TafHeader header = ReadTafHeader(file);
  set.video = header.video;
  set.numFrames = header.frameCount;
  if (set.numFrames < 0) AddProblem(set, ReadProblem::Kind::NegativeCount, -1, set.numFrames);
  if (set.video != kVideo16) set.paletteBytes = ReadTafPalette(file, set.palette);
  if (!AllocateFrameTable(set.numFrames, set.frameTable)) {
    set.tableStatus = FrameTableStatus::NoFrameTable;
    return;
  }
  FillTafFrameTable(file, set.frameTable);
  NoteTafChain(set);
  NoteTafCut(set);
}

}  // namespace

FrameSet ReadFrameSet(FileStream& file) {
  FrameSet set;
  set.container = RecognizeFormat(file);
  set.fileLength = file.Size();
  switch (set.container) {
    case ImageFormat::None: break;
    case ImageFormat::Tbf: ReadTbf(file, set); break;
    case ImageFormat::Tgp: ReadTgp(file, set); break;
    case ImageFormat::Taf: ReadTaf(file, set); break;
  }
  return set;
}

}  // namespace noxa
