#pragma once
// noxatool's options as rows of plain data: each command's parser is built
// from its rows (tool/command_line.h), and each kind of value is read and
// refused in one place, with the error the row gives. The options several
// commands share (-o, --frames, --transparent) are declared once below; a
// command may reword one (its help, value name and the error when it is
// missing), never change what it takes. The rows are standard library only,
// so that the window's Export dialog builds its fields from the same rows.

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace noxa::tool {

// The process's exit codes, as `noxatool --help` states them.
enum ExitCode {
  kExitDone = 0,          // everything asked was done
  kExitSomeFailed = 1,    // some input could not be read or written, or was damaged
  kExitUsage = 2,         // the command line must change: a wrong option, or a frame the file does not have
  kExitInterrupted = 130  // Ctrl+C, as a shell reports a process ended by SIGINT
};

enum class OptionKind {
  Flag,       // given or not
  Text,       // any value; the command reads it
  Integer,    // a whole number from `lowest` to `highest`
  FrameList,  // frames and ranges, "0-9,12" (tool_options/frame_selection.h)
  Colour,     // "#ff00ff", "ff00ff", "255,0,255" or a colour name
};

struct OptionRow {
  const char* name = "";       // the long name, without "--"
  const char* shortName = "";  // one letter, or ""
  const char* valueName = "";  // what the help calls the value ("N"); "" for a flag
  const char* help = "";
  OptionKind kind = OptionKind::Flag;
  int lowest = 0;  // Integer: the range, both ends included
  int highest = 0;
  const char* lowestMeans = "";   // Integer: what the lowest value stands for ("for ever"), said in the error
  const char* defaultValue = "";  // the value when the option is not given; "" for none
  const char* whenMissing = "";   // the error when it is not given; "" when it may be left out
  bool repeatable = false;        // Text: may be given more than once, each value kept
  const char* choices = "";       // Text: every value it takes, '|' between them ("tga|png"); "" for any text
  const char* label = "";         // the window's name of its field ("Largest side"); "" for the name's words
  // Options of its command, '|' between them, of which one must be given
  // with it ("palette|from-sheet"); "" when it stands alone. Without one the
  // command line is refused: the option would do nothing.
  const char* needs = "";
};

// The words a command may give a shared option of its own; a null field
// keeps the shared row's.
struct OptionWords {
  const char* valueName = nullptr;
  const char* help = nullptr;
  const char* whenMissing = nullptr;
  const char* needs = nullptr;
};

constexpr OptionRow Worded(OptionRow row, OptionWords words) {
  if (words.valueName) row.valueName = words.valueName;
  if (words.help) row.help = words.help;
  if (words.whenMissing) row.whenMissing = words.whenMissing;
  if (words.needs) row.needs = words.needs;
  return row;
}

// A command's argument after its options, each one required.
struct PositionalRow {
  const char* name = "";
  const char* help = "";
  const char* syntax = "";  // how the help's usage line shows it ("INPUT..."); "" for the name
};

// --- The options several commands share --------------------------------

// clang-format off
inline constexpr OptionRow kOutputRow{.name = "output",
                                      .shortName = "o",
                                      .valueName = "OUT",
                                      .kind = OptionKind::Text,
                                      .whenMissing = "-o OUT is required"};

inline constexpr OptionRow kFramesRow{.name = "frames",
                                      .valueName = "LIST",
                                      .help = "Frames to use, e.g. 0-9,12 (default: all).",
                                      .kind = OptionKind::FrameList};

inline constexpr OptionRow kTransparentRow{
    .name = "transparent",
    .valueName = "COLOR",
    .help = "Pixels of COLOR (#ff00ff, 255,0,255 or a name; compared at 5-6-5 precision) become fully transparent.",
    .kind = OptionKind::Colour,
    .label = "Transparent colour"};

inline constexpr OptionRow kNameWidthRow{
    .name = "name-width",
    .valueName = "N",
    .help = "Frame numbers padded with zeros to N digits (000.png, 001.png, ..., 010.png), which sort by name; "
            "default: the viewer's names (00, 01, ..., 09, 010).",
    .kind = OptionKind::Integer,
    .lowest = 1,
    .highest = 9};

inline constexpr OptionRow kOverwriteRow{
    .name = "overwrite",
    .help = "Replace existing files whose bytes differ from what would be written; without it they are left as "
            "they are, named, and the exit code is 1 (a file of the same bytes is never an error)."};

inline constexpr OptionRow kQuietRow{.name = "quiet", .shortName = "q", .help = "No summary line at the end."};

inline constexpr OptionRow kProgressRow{
    .name = "progress",
    .help = "Progress on standard error as it goes, a line for each change (\"frames 12/40\"), for a program "
            "that runs noxatool; a terminal is always shown it, on one line."};

// --- Each command's options, in the order its help lists them -----------

inline constexpr OptionRow kFormatRow{.name = "format",
                                      .valueName = "FORMAT",
                                      .help = "tga (default, the viewer's bytes) or png (lossless, in true colour; a "
                                              "paletted file's frames as indexed PNG with its palette).",
                                      .kind = OptionKind::Text,
                                      .defaultValue = "tga",
                                      .choices = "tga|png"};
inline constexpr OptionRow kJobsRow{.name = "jobs",
                                    .shortName = "j",
                                    .valueName = "N",
                                    .help = "Inputs converted at once (default: one per core).",
                                    .kind = OptionKind::Integer,
                                    .lowest = 1,
                                    .highest = 1024};

inline constexpr OptionRow kExportPaletteRow{
    .name = "palette",
    .valueName = "FILE",
    .help = "Writes the palette of one paletted (VIDEO 19) input alone, in true colour, as FILE's extension says: "
            ".gpl (GIMP), .act (Photoshop, 768 bytes) or .pal (JASC-PAL); no frames, and -o is not needed.",
    .kind = OptionKind::Text};

inline constexpr OptionRow kExportSourceRow{
    .name = "source",
    .valueName = "FILE",
    .help = "Export the one INPUT as the file FILE, whose bytes it holds (a copy of FILE as it is to be saved, as "
            "the window exports a set changed and not saved): the folder, the frames' names, the list's Resource "
            "and the record's source are FILE's.",
    .kind = OptionKind::Text};

inline constexpr std::array kExportOptions = {
    Worded(kOutputRow, {.valueName = "OUTDIR",
                        .help = "The folder to write into (made when missing).",
                        .whenMissing = "-o OUTDIR is required"}),
    kFormatRow,
    Worded(kFramesRow, {.help = "Frames to export, e.g. 0-9,12 (default: all); naming a frame a file does not "
                                "have is an error."}),
    kNameWidthRow,
    Worded(kTransparentRow, {.help = "PNG only: pixels of COLOR (#ff00ff, 255,0,255 or a name such as magenta; "
                                     "compared as the game stores colours, at 5-6-5 precision) become fully "
                                     "transparent."}),
    kJobsRow,
    kQuietRow,
    kProgressRow,
    kExportPaletteRow,
    kExportSourceRow,
    kOverwriteRow,
};

inline constexpr OptionRow kFpsRow{.name = "fps",
                                   .valueName = "N",
                                   .help = "Frames per second, 1 to 60 (default 12).",
                                   .kind = OptionKind::Integer,
                                   .lowest = 1,
                                   .highest = 60,
                                   .defaultValue = "12"};
inline constexpr OptionRow kColumnsRow{.name = "columns",
                                       .valueName = "N",
                                       .help = "Cells per row (default: a square grid).",
                                       .kind = OptionKind::Integer,
                                       .lowest = 0,
                                       .highest = INT_MAX,
                                       .defaultValue = "0"};
inline constexpr OptionRow kPaddingRow{.name = "padding",
                                       .valueName = "P",
                                       .help = "Pixels around and between cells (default 0).",
                                       .kind = OptionKind::Integer,
                                       .lowest = 0,
                                       .highest = INT_MAX,
                                       .defaultValue = "0"};
inline constexpr OptionRow kJsonFormatRow{
    .name = "json-format",
    .valueName = "LAYOUT",
    .help = "noxa (default: a list of frames by index), hash (\"frames\" keyed by name, with PixiJS's "
            "\"animations\"; Phaser's load.atlas, PixiJS's Assets), array (\"frames\" a list; Phaser's load.atlas) "
            "or aseprite (Aseprite's data file, the animations in \"meta.frameTags\"; Phaser's load.aseprite). "
            "Every layout gives each frame's duration.",
    .kind = OptionKind::Text,
    .defaultValue = "noxa",
    .choices = "noxa|hash|array|aseprite"};
inline constexpr OptionRow kTagRow{
    .name = "tag",
    .valueName = "NAME=FROM-TO",
    .help = "An animation of the frames at places FROM to TO on the sheet (counted from 0 in the sheet's order, "
            "whatever --frames picked), e.g. walk=0-7; may be given more than once. The animation of every frame "
            "is always there, named after FILE without its extension.",
    .kind = OptionKind::Text,
    .repeatable = true,
    .label = "Tags"};
inline constexpr OptionRow kMaxSizeRow{
    .name = "max-size",
    .valueName = "N",
    .help = "Split a sheet that would pass N pixels on a side into OUT-0, OUT-1, ..., each with its own JSON, and "
            "write Phaser's multi-atlas JSON of them all as OUT's .json (default: one sheet, with a warning above "
            "4096 pixels, which many graphics cards cannot load).",
    .kind = OptionKind::Integer,
    .lowest = 1,
    .highest = INT_MAX,
    .label = "Largest side"};

inline constexpr std::array kSheetOptions = {
    Worded(kOutputRow, {.help = "The sheet to write, .png or .webp (lossless); its map is OUT with .json for its "
                                "extension.",
                        .whenMissing = "-o OUT.png is required"}),
    kColumnsRow,
    kPaddingRow,
    Worded(kFramesRow, {.help = "Frames to put on the sheet, e.g. 0-9,12 (default: all)."}),
    kJsonFormatRow,
    Worded(kFpsRow, {.help = "Frames per second, 1 to 60 (default 12, as the viewer plays): each frame shows "
                             "1000 / N milliseconds, rounded."}),
    kTagRow,
    Worded(kNameWidthRow, {.help = "Frame numbers in the map's names padded with zeros to N digits (default: as many "
                                   "as the last frame's number needs, at least 2, so the names sort in order)."}),
    kMaxSizeRow,
    kTransparentRow,
    Worded(kJobsRow, {.help = "Sheets of a split (--max-size) encoded at once, each on a thread of its own (default: "
                              "one per core); the files are the same whatever N is."}),
    kProgressRow,
    Worded(kOverwriteRow, {.help = "Replace existing files whose bytes differ from what would be written; without it "
                                   "no file is written when one is in the way (an edited sheet, or the map of "
                                   "another sheet of the same name): each is named, and the exit code is 1."}),
};

inline constexpr OptionRow kLikeRow{
    .name = "like",
    .valueName = "SOURCE",
    .help = "Pack like the TBF, TGP or TAF file SOURCE, as a list's source file is followed: its container, VIDEO "
            "and palette are the defaults and the bytes no decoder reads are kept (default: the list's source "
            "file, when there is one).",
    .kind = OptionKind::Text};
inline constexpr OptionRow kVideoRow{
    .name = "video",
    .valueName = "VIDEO",
    .help = "TAF only: 16 (5-6-5 words) or 19 (paletted); default: the source file's (--like or the list's), "
            "else 16.",
    .kind = OptionKind::Text};
inline constexpr OptionRow kPaletteRow{
    .name = "palette",
    .valueName = "FILE",
    .help = "VIDEO 19: a palette file as edit --palette takes one (a paletted TAF, .gpl, .pal, .act, or 768 "
            "bytes) (default: the source file's (--like or the list's), else made from the pictures).",
    .kind = OptionKind::Text};
inline constexpr OptionRow kQuantizeRow{.name = "quantize",
                                        .help = "VIDEO 19: keep the 256 commonest colours of more."};
inline constexpr OptionRow kRawRow{.name = "raw", .help = "16-bit frames stored raw."};
inline constexpr OptionRow kRleRow{.name = "rle",
                                   .help = "16-bit frames run-length coded (default: whichever is shorter)."};

inline constexpr std::array kPackOptions = {
    Worded(kOutputRow, {.help = "The file to write: .tbf, .tgp or .taf (another name takes the container of the "
                                "source file, --like or the list's)."}),
    kLikeRow,
    kVideoRow,
    kPaletteRow,
    kQuantizeRow,
    kRawRow,
    kRleRow,
    Worded(kTransparentRow, {.help = "The colour fully transparent pixels become (#ff00ff, 255,0,255 or a name "
                                     "such as magenta); without it a picture with such pixels is refused."}),
    Worded(kOverwriteRow, {.help = "Replace an existing file of other bytes (packing back over the list's source "
                                   "as exported needs none); without it the file is left as it is, named, and the "
                                   "exit code is 1. pack never writes over its own inputs."}),
};

// noxatool edit: each operation may be given any number of times; they act
// in the order given, each numbering the frames as the one before left them.
inline constexpr OptionRow kEditOutputRow{
    .name = "output",
    .shortName = "o",
    .valueName = "OUT",
    .help = "Write the edited set to OUT (default: FILE itself); an existing OUT of other bytes needs --overwrite.",
    .kind = OptionKind::Text};
inline constexpr OptionRow kReplaceRow{
    .name = "replace",
    .valueName = "N=PICTURE",
    .help = "Frame N becomes PICTURE (PNG, TGA or WebP); its header and coding stay.",
    .kind = OptionKind::Text,
    .repeatable = true};
inline constexpr OptionRow kInsertRow{
    .name = "insert",
    .valueName = "N=PICTURE[,PICTURE...]",
    .help = "The pictures go before frame N, in order; N equal to the frame count appends them.",
    .kind = OptionKind::Text,
    .repeatable = true};
inline constexpr OptionRow kDeleteRow{.name = "delete",
                                      .valueName = "LIST",
                                      .help = "The frames of LIST (e.g. 3-5,9) go; the last frame of a set stays.",
                                      .kind = OptionKind::FrameList,
                                      .repeatable = true};
inline constexpr OptionRow kDuplicateRow{.name = "duplicate",
                                         .valueName = "N",
                                         .help = "A copy of frame N goes right after it.",
                                         .kind = OptionKind::Integer,
                                         .lowest = 0,
                                         .highest = 32766,
                                         .repeatable = true};
inline constexpr OptionRow kMoveRow{
    .name = "move",
    .valueName = "LIST:TO",
    .help = "The frames of LIST, in their order, go before frame TO of the set as it was (TO equal to the frame "
            "count: to the end), e.g. 7-9:0.",
    .kind = OptionKind::Text,
    .repeatable = true};
inline constexpr OptionRow kReverseRow{.name = "reverse",
                                       .valueName = "A-B",
                                       .help = "Frames A to B in reverse order.",
                                       .kind = OptionKind::Text,
                                       .repeatable = true};
inline constexpr OptionRow kFromSheetRow{
    .name = "from-sheet",
    .valueName = "SHEET.json",
    .help = "The frames of a sheet's map (any layout sheet writes), in its order, replace frames 0 onwards; a map "
            "of more or fewer frames than the set is refused unless --resize.",
    .kind = OptionKind::Text,
    .repeatable = true};
inline constexpr OptionRow kResizeRow{
    .name = "resize",
    .help = "--from-sheet may leave the set with as many frames as the map has: frames past the set's are added, "
            "frames past the map's deleted.",
    .needs = "from-sheet"};
inline constexpr OptionRow kEditPaletteRow{
    .name = "palette",
    .valueName = "FILE",
    .help = "VIDEO 19: the palette of FILE replaces the set's: a JASC-PAL or RIFF .pal, a .act (768 or 772 bytes), "
            "a GIMP .gpl, or a TAF file of VIDEO 19; a palette of fewer than 256 colours replaces that many entries "
            "and the set keeps the rest. The --keep after it says what the frames keep.",
    .kind = OptionKind::Text,
    .repeatable = true};
inline constexpr OptionRow kKeepRow{
    .name = "keep",
    .valueName = "WHAT",
    .help = "After each --palette, once: indices (each pixel keeps its entry and takes its new colour) or colours "
            "(each pixel takes the entry of the new palette with its colour); no default, since each loses something.",
    .kind = OptionKind::Text,
    .repeatable = true,
    .needs = "palette"};
inline constexpr OptionRow kNearestRow{
    .name = "nearest",
    .help = "Colours a palette lacks take its nearest entry (how many pixels did is said); without it such a "
            "picture or palette is refused, its missing colours listed.",
    .needs = "replace|insert|from-sheet|palette"};
inline constexpr OptionRow kDryRunRow{.name = "dry-run", .help = "Say what would change and write nothing."};

inline constexpr std::array kEditOptions = {
    kEditOutputRow,
    kReplaceRow,
    kInsertRow,
    kDeleteRow,
    kDuplicateRow,
    kMoveRow,
    kReverseRow,
    kFromSheetRow,
    kResizeRow,
    kEditPaletteRow,
    kKeepRow,
    kNearestRow,
    Worded(kTransparentRow, {.help = "The colour fully transparent pixels become (#ff00ff, 255,0,255 or a name "
                                     "such as magenta); without it a picture with such pixels is refused.",
                             .needs = "replace|insert|from-sheet"}),
    kDryRunRow,
    kOverwriteRow,
    kQuietRow,
};

inline constexpr OptionRow kScaleRow{.name = "scale",
                                     .valueName = "N",
                                     .help = "Enlarge every pixel to N x N, 1 to 16 (default 1).",
                                     .kind = OptionKind::Integer,
                                     .lowest = 1,
                                     .highest = 16,
                                     .defaultValue = "1"};
inline constexpr OptionRow kLoopRow{.name = "loop",
                                    .valueName = "N",
                                    .help = "Times the animation plays, 0 for ever (default 0).",
                                    .kind = OptionKind::Integer,
                                    .lowest = 0,
                                    .highest = 65535,
                                    .lowestMeans = "for ever",
                                    .defaultValue = "0"};
inline constexpr OptionRow kDitherRow{.name = "dither", .help = "GIF: dither the frames whose colours are reduced."};

inline constexpr std::array kAnimOptions = {
    Worded(kOutputRow, {.help = "The animation to write: its name ends in .webp or .gif.",
                        .whenMissing = "-o OUT.webp or -o OUT.gif is required"}),
    kFpsRow,
    Worded(kFramesRow, {.help = "Frames to show, e.g. 0-9,12 (default: all)."}),
    kScaleRow,
    kLoopRow,
    kDitherRow,
    kTransparentRow,
    Worded(kJobsRow, {.help = "GIF: frames reduced to 256 colours at once, each on a thread of its own (default: one "
                              "per core); the file is the same whatever N is."}),
    kProgressRow,
    kOverwriteRow,
};

inline constexpr OptionRow kJsonRow{.name = "json", .help = "Print the same as JSON."};

inline constexpr OptionRow kTextconvRow{
    .name = "textconv",
    .help = "A stable text of the file for git's textconv, naming no path: one line per frame with its size, "
            "coding and checksums of its pixels and stored bytes, the palette in lines of 16, the unread bytes."};

inline constexpr std::array kInfoOptions = {kJsonRow, kTextconvRow};

inline constexpr std::array kDiffOptions = {
    Worded(kJsonRow, {.help = "Print the same facts as JSON."}),
};

// The thumbnailer's box; its range is kThumbnailMaxBox's (format/previews/thumbnail.h).
inline constexpr OptionRow kSizeRow{.name = "size",
                                    .shortName = "s",
                                    .valueName = "SIZE",
                                    .help = "The box, 1 to 2048 pixels a side.",
                                    .kind = OptionKind::Integer,
                                    .lowest = 1,
                                    .highest = 2048,
                                    .whenMissing = "-s SIZE is required"};

inline constexpr std::array kThumbnailOptions = {kSizeRow};
// clang-format on

// --- Reading ---------------------------------------------------------------

// The one reading of a whole number, for the integer options and the frame
// lists alike: decimal digits alone (no sign, no spaces), from `lowest` to
// `highest`; nothing otherwise.
std::optional<int> ParseWholeNumber(std::string_view text, int lowest = 0, int highest = INT_MAX);

// How a message names an option: noxatool by its name on the command line
// ("--max-size"), the window's Export dialog by its field ("Largest side"),
// so that each says what to change where the user changes it.
enum class Naming { CommandLine, Field };

// The field's label: the row's own, else its name as words ("name-width":
// "Name width", "json-format": "JSON format").
std::string FieldLabel(const OptionRow& row);

// "--max-size" or "Largest side".
std::string NameOf(const OptionRow& row, Naming naming);

// The error for a value of `row` that its kind does not take ("--fps takes a
// whole number from 1 to 60", "FPS takes ..."); "" for a flag or text.
std::string WrongValueText(const OptionRow& row, Naming naming = Naming::CommandLine);

}  // namespace noxa::tool
