/*
 * Holds noxatool's subcommands as one constexpr table. Each row gives a command's name, the
 * arguments its usage line shows, its summary, its --help description, its option rows, its
 * positional rows and the function that runs it. Subcommands hands out the whole table,
 * FindSubcommand picks a row by its exact name, and UsageText builds the program's usage text from
 * every row in table order. The positional arrays below are shared by rows; each entry is a
 * required argument, and one with a syntax is shown that way in the help's usage line.
 */
#include "tool/subcommand_table.h"

#include <algorithm>
#include <array>

#include "format/previews/thumbnail.h"
#include "tool/commands.h"

namespace noxa::tool {
namespace {

// "INPUT..." in the usage line shows that any number of inputs may follow.
constexpr std::array kInputs = {PositionalRow{.name = "INPUT", .help = "Files or folders.", .syntax = "INPUT..."}};
constexpr std::array kInspected = {
    PositionalRow{.name = "INPUT", .help = "Files or folders to inspect.", .syntax = "INPUT..."}};
// No syntax, so the help shows the argument as "FILE".
constexpr std::array kOneFile = {PositionalRow{.name = "FILE", .help = "A TBF, TGP or TAF file."}};
// pack's inputs: pictures, lists, folders or the maps sheet writes, all under one repeated INPUT.
constexpr std::array kPictures = {
    PositionalRow{.name = "INPUT",
                  .help = "Pictures (PNG, TGA, WebP), list files, folders, or sheets' JSON maps.",
                  .syntax = "INPUT..."}};
// diff takes exactly two files, A then B.
constexpr std::array kComparedFiles = {PositionalRow{.name = "A", .help = "A TBF, TGP or TAF file."},
                                       PositionalRow{.name = "B", .help = "The file to compare it with."}};
// Two required arguments in order: RunThumbnail reads the first as the file to show and the second
// as the PNG to write.
constexpr std::array kThumbnailFiles = {
    PositionalRow{.name = "INPUT", .help = "A TBF, TGP or TAF file."},
    PositionalRow{.name = "OUTPUT", .help = "The PNG to write.", .syntax = "OUTPUT.png"}};

// The thumbnail's help gives these numbers.
static_assert(kThumbnailMaxPixels == 16777216 && kThumbnailMaxBox == 2048 && kSizeRow.highest == kThumbnailMaxBox);

// The rows' order is the order of the program's usage text. A lookup returns the first row of a
// name, so a second row of the same name would never be found. The thumbnail description holds
// explicit '\n' breaks, and its numbers are the ones the static_assert above ties to the thumbnail
// limits and kSizeRow's highest. 4096 x 4096 is 16777216. Changing either value fails the build
// until the text changes with it.
constexpr std::array kSubcommands = {
    Subcommand{.name = "info",
               .arguments = "INPUT...",
               .summary = "what each file holds and what is wrong with it",
               .description =
                   "Shows what each file holds: its container (by signature), VIDEO (16-bit colour or 8-bit palette), "
                   "frame count and, per frame, pakFlag (run-length coded or raw), size, pixel-stream offset and "
                   "stream length, and what is wrong with a damaged file. A folder is searched recursively for TBF, "
                   "TGP and TAF files, as export does. Exits with 1 when a file cannot be read, is not recognised or "
                   "is damaged; with --textconv only when a file cannot be read, so that git shows a damaged one.",
               .options = kInfoOptions,
               .positionals = kInspected,
               .run = RunInfo},
    Subcommand{.name = "diff",
               .arguments = "A B",
               .summary = "what differs between two frame sets, frame by frame",
               .description =
                   "Says what differs between the frame sets A and B: container, VIDEO and frame count; the frames "
                   "aligned in order as diff aligns lines (compared by their stored bytes, then by their pixels, so "
                   "equal frames pair up), and the frames added, removed, moved or changed; for a changed frame its "
                   "size, how many pixels differ and their bounding box, and a change of coding; the palette "
                   "entries changed; the header bytes no decoder reads and the bytes outside frames. A damaged file "
                   "is compared as read, its damage said. Exits with 0 when the files are the same, 1 when they "
                   "differ, 2 for a usage error or a file that cannot be read or is not recognised.",
               .options = kDiffOptions,
               .positionals = kComparedFiles,
               .run = RunDiff},
    Subcommand{.name = "export",
               .arguments = "INPUT... -o OUTDIR",
               .summary = "every frame as a TGA (or PNG) file, with the list file",
               .description =
                   "Exports every frame of every input as a 24-bit TGA file (the bytes the viewer's Save all writes) "
                   "with the same list file: OUTDIR/<file>/list.txt and OUTDIR/<file>/<name>/0<index>.tga. A folder "
                   "is searched recursively for TBF, TGP and TAF files; each input keeps its place below the common "
                   "folder of the inputs, so no two share an output folder. Each file is written under a temporary "
                   "name and renamed when whole; the list file comes last and names exactly the frames written.",
               .options = kExportOptions,
               .positionals = kInputs,
               .run = RunExport},
    Subcommand{.name = "sheet",
               .arguments = "FILE -o OUT.png",
               .summary = "all frames of a frame set on one sheet, with a JSON map",
               .description =
                   "Puts the frames of FILE on one sheet (or several, with --max-size), each at the top left of an "
                   "equal cell (the largest frame's size), on a transparent background; OUT's name with .json gives "
                   "each frame's rectangle and duration, and the animations, in the layout the engine reads.",
               .options = kSheetOptions,
               .positionals = kOneFile,
               .run = RunSheet},
    Subcommand{.name = "pack",
               .arguments = "INPUT... -o OUT [--like SOURCE]",
               .summary = "a TBF, TGP or TAF file made from PNG or TGA pictures, or from a sheet",
               .description =
                   "Makes a TBF (one picture), TGP or TAF file from PNG or TGA pictures, the container chosen by "
                   "OUT's extension. A folder holding a list.txt (or the frame folder beside one) is packed as the "
                   "list says: its names give the frames and their order, and the file it was exported from, when it "
                   "is still there, gives the container, VIDEO and palette, so export then pack gives back the same "
                   "kind of file. Packed into a file of that source's kind, the list is an edit of the source: a "
                   "frame whose picture gives the values stored keeps its stored bytes, and a list naming only "
                   "some frames replaces those (by the numbers in their names) and keeps the others. Writing fewer "
                   "frames over a frame set than it holds needs --overwrite. Any other folder stands for its pictures "
                   "in the order of the numbers in their "
                   "names; two pictures with one number are refused. A JSON map that sheet wrote (any layout, or the "
                   "multi-atlas of a split sheet) stands for the frames cut out of its sheet in the sheet's order; "
                   "--like SOURCE then gives the container, VIDEO and palette a list's source file gives. Colours "
                   "that no 16-bit word or palette entry gives are taken to the nearest; pack says how many pixels "
                   "that changed.",
               .options = kPackOptions,
               .positionals = kPictures,
               .run = RunPack},
    Subcommand{.name = "edit",
               .arguments = "FILE [-o OUT] OPERATION...",
               .summary = "frames of a TBF, TGP or TAF file replaced, inserted, deleted, moved; its palette changed",
               .description =
                   "Changes the frame set in FILE by the operations given, in the order given, each numbering the "
                   "frames as the one before left them, and writes it once at the end: FILE itself, or OUT with -o. "
                   "Every frame not changed keeps its stored bytes (its header, the bytes no decoder reads, its "
                   "coding); a changed frame is coded as the frame it replaces was. Pictures are PNG, TGA or WebP. "
                   "A 16-bit set takes each colour to its 5-6-5 word (the nearest, counted, where none gives it); "
                   "a paletted set takes an indexed picture's indices as they are and a true-colour picture's "
                   "colours exactly, refusing colours its palette lacks unless --nearest. The file is written "
                   "whole beside itself and renamed over the old one, so a failure or an interrupt leaves it as "
                   "it was; a file with other hard links is refused.",
               .options = kEditOptions,
               .positionals = kOneFile,
               .run = RunEdit},
    Subcommand{.name = "anim",
               .arguments = "FILE -o OUT.webp|OUT.gif",
               .summary = "the frames as an animated WebP (lossless) or GIF",
               .description =
                   "Makes an animated WebP (lossless: every pixel as export writes it) or GIF of the frames of FILE, "
                   "each at the top left of a canvas of the largest frame, transparent around it. A GIF frame of 256 "
                   "colours or fewer is exact; one of more is reduced to 255 colours. A GIF's clock ticks in "
                   "hundredths of a second and players slow down faster frames, so a GIF plays at most 50 frames per "
                   "second. WebP joins a frame equal to the one before it into one longer frame.",
               .options = kAnimOptions,
               .positionals = kOneFile,
               .run = RunAnim},
    Subcommand{.name = "thumbnail",
               .arguments = "-s SIZE INPUT OUTPUT.png",
               .summary = "the first picture fitted in SIZE x SIZE, for file managers",
               .description =
                   "The first frame of INPUT that has pixels, fitted into SIZE x SIZE with its aspect kept, as a PNG.\n"
                   "Frames at most half of SIZE are enlarged by a whole factor, pixel by pixel; larger ones are\n"
                   "reduced by averaging. A file with no picture, a damaged one and a frame of more than 16777216 "
                   "pixels\n(4096 x 4096, refused before decoding) give an error and no output file.",
               .options = kThumbnailOptions,
               .positionals = kThumbnailFiles,
               .run = RunThumbnail},
};

// The command's name and its arguments, e.g. "diff A B"; both are plain char strings, read as
// Latin-1.
QString UsageLine(const Subcommand& command) {
  return QString::fromLatin1(command.name) + ' ' + QString::fromLatin1(command.arguments);
}

}  // namespace

// The span views the table's static storage, so it stays valid for the whole run.
std::span<const Subcommand> Subcommands() { return kSubcommands; }

// A linear search of every row, in table order.
const Subcommand* FindSubcommand(const QString& name) {
  for (const Subcommand& command : kSubcommands) {
    // Compared exactly, case included: "Info" finds nothing.
    if (name == QLatin1String(command.name)) return &command;
  }
  // A null result is the caller's to refuse as an unknown command.
  return nullptr;
}

// The summaries line up four spaces after the longest usage line.
QString UsageText() {
  // A first pass finds the longest usage line, since every summary must start at the same column
  // before any line is written. For the rows above that is "pack INPUT... -o OUT [--like SOURCE]",
  // 36 characters.
  qsizetype width = 0;
  for (const Subcommand& command : kSubcommands) width = std::max(width, UsageLine(command).size());
  QString text = QStringLiteral("Usage: noxatool COMMAND [OPTIONS] ARGUMENTS\n\nCommands:\n");
  for (const Subcommand& command : kSubcommands) {
    // Each usage line is padded with spaces to the longest's width plus 4 (36 + 4 = 40), after two
    // spaces of indent, so every summary starts at column 42. For example, "info INPUT..." (13
    // characters) gets 27 spaces. leftJustified never cuts a line, and every line fits that width.
    text += QStringLiteral("  ") + UsageLine(command).leftJustified(width + 4) + QString::fromLatin1(command.summary) +
            '\n';
  }
  // The codes listed are those of ExitCode in option_rows.h: 0, 1, 2 and 130.
  text += QStringLiteral(
      "\nRun 'noxatool COMMAND --help' for a command's options, 'noxatool --version' for the version.\n"
      "Exit codes: 0 all done, 1 some inputs failed, 2 usage, 130 interrupted; diff: 0 same, 1 differ, 2 usage or\n"
      "an unreadable input.\n");
  return text;
}

}  // namespace noxa::tool
