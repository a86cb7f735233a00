// A file cut anywhere goes through noxatool's info and export as their
// library calls run it: every prefix of a valid file of each container is
// inspected, and every eighth one exported too (each export writes a file per
// frame, which the file system makes slow), and whatever the cut, what info
// reports and what export writes stay consistent.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "format/words/container_info.h"
#include "support/valid_files.h"
#include "tool/container_export.h"

namespace noxa::test {
namespace {

TEST(ToolPrefixes, EveryPrefixOfAValidFileIsInspectedAndExported) {
  for (const ValidFile& file : ValidFilesOfEachKind()) {
    TempFolder folder;
    for (std::size_t length = 0; length <= file.bytes.size(); ++length) {
      SCOPED_TRACE(std::string(file.name) + " cut to " + std::to_string(length) + " bytes");
      // A name of its own for each length: a file rewritten in place is flushed.
      const std::string name = "cut" + std::to_string(length);
      const std::string path =
          folder.Write(name + ".bin", Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length)));
      const ContainerInfo info = ReadContainerInfo(path);
      if (length % 8 != 0 && length != file.bytes.size()) continue;
      tool::ExportProgress progress;
      tool::ExportOptions options;
      options.outputFolder = folder.Path() / "out";
      const tool::ExportResult result = tool::ExportContainer({path, ""}, options, progress);
      // A whole file is neither damaged nor failed; a cut one is said damaged by both.
      EXPECT_EQ(info.Damaged(), !result.errors.empty());
      EXPECT_EQ(result.framesWritten, int(info.frames.size()));
    }
  }
}

}  // namespace
}  // namespace noxa::test
