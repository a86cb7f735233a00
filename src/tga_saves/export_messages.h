#pragma once
// The texts the export commands show, letter for letter as users know them.
// A message given no caption here is shown under kApplicationName.

namespace noxa {

inline constexpr const char* kCantDoThatText = "Can`t do that!";
inline constexpr const char* kWarningCaption = "Warning!";
inline constexpr const char* kNothingSavedText = "Nothing saved!";
inline constexpr const char* kSaveOneCaption = "Save One";
inline constexpr const char* kSaveAllCancelCaption = "Save ALL";
inline constexpr const char* kSaveAllCaption = "Save All";
inline constexpr const char* kJobsDoneText = "Jobs Done!";
inline constexpr const char* kFileSavedText = "File Saved!";
inline constexpr const char* kCantCreateFileText = "Can`t create file. Skiping!";
inline constexpr const char* kCantCreateBufferText = "Can`t create data buffer!Skiping!";
// A file that was created but could not be written in full (a full disk, a
// device that refuses data). Worded like the creation failure so the user
// reads it the same way: this file is not good, the rest goes on.
inline constexpr const char* kCantWriteFileText = "Can`t write file. Skiping!";
// A TGA or a list never replaces a picture file: the name chosen is one of
// the game's files (the open one, or another). Filled with the file's name;
// shown under the command's cancel caption, in place of "Nothing saved!".
inline constexpr const char* kFrameSetInTheWayText = "%s is a TBF, TGP or TAF file. Nothing saved!";
inline constexpr const char* kSavingText = "Saving files! Wait a little ...";
// A full disk (or quota) ends the export at the file that met it: every
// file after it would fail the same way, so it is said once. Filled with
// the file's path.
inline constexpr const char* kDiskFullText = "Disk is full! Can`t write file:\n%s\nSaving stopped!";
// Save all counts its bytes before it writes any; when they do not fit on
// the disk nothing is written. Filled with the open file's path, the bytes
// needed and the bytes free; shown under kSaveAllCaption.
inline constexpr const char* kNoRoomText =
    "Not enough disk space!\nFile:%s\nNeed:%lld bytes\nFree:%lld bytes\nNothing saved!";

// Hide read-only, file must exist: the flags of every file dialog here.
inline constexpr unsigned kSaveDialogFlags = 4100;

}  // namespace noxa
