// What the window makes of noxatool's output when an export ends with
// errors: a damaged file's line says what was written and what of it is
// black, after export's summary; other errors stay noxatool's own words.

#include <gtest/gtest.h>

#include "app/export_dialog/noxatool_output.h"

namespace {

using noxa::shell::ErrorsInTheWindowsWords;

TEST(ErrorsInTheWindowsWords, ADamagedFileIsSaidToBeWrittenWithWhatIsBlack) {
  const QString summary = "noxatool export: 1 input file, 2 frames, 3 files written (245 bytes), 1 error\n";
  struct Case {
    const char* what;
    QString out, err, want;
  };
  const Case cases[] = {
      {"a damaged file", summary,
       "noxatool: /home/m/sets/cut.taf: damaged: frame 1: the file ends at byte 848; the last 4 pixels are black\n",
       "1 input file, 2 frames, 3 files written (245 bytes), 1 error\n\n"
       "cut.taf is damaged: frame 1: the file ends at byte 848; the last 4 pixels are black. Its frames were "
       "written all the same, each black where the file holds no pixels for it."},
      {"another error beside it", summary,
       "noxatool: /x/a.tgp: not a TBF, TGP or TAF file\nnoxatool: /x/b.tgp: damaged: frame 0: pixel stream offset "
       "99999 is past the end of the file\n",
       "1 input file, 2 frames, 3 files written (245 bytes), 1 error\n\n"
       "noxatool: /x/a.tgp: not a TBF, TGP or TAF file\n"
       "b.tgp is damaged: frame 0: pixel stream offset 99999 is past the end of the file. Its frames were written "
       "all the same, each black where the file holds no pixels for it."},
      {"no damage: noxatool's words alone", summary, "noxatool: --tag walk=0-9 goes past place 2\n",
       "noxatool: --tag walk=0-9 goes past place 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorsInTheWindowsWords(c.out, c.err), c.want) << c.what;
}

}  // namespace
