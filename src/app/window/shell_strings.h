#pragma once
// The fixed texts of the application shell: captions, the idle prompt, the
// settings names and the framework's messages.

namespace noxa::shell {

inline constexpr const char* kWindowTitle = "Noxa";
inline constexpr const char* kDefaultDocumentTitle = "v.1.005b";
inline constexpr const char* kCaptionSeparator = " - ";
inline constexpr const char* kIdleText = "What are you wating for...";
inline constexpr const char* kCapsIndicator = "CAP";
inline constexpr const char* kNumIndicator = "NUM";
inline constexpr const char* kScrollIndicator = "SCRL";

// The recent-file list lives under this organisation and the application name.
inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr const char* kRecentFileEntry = "File%1";
inline constexpr const char* kRecentFilePrompt = "Open this document";

inline constexpr const char* kFailedToCreateDocument = "Failed to create empty document.";
inline constexpr const char* kFileNotFound = "%1 was not found.";
inline constexpr const char* kFailedToOpenDocument = "Failed to open document.";
// A folder named on the command line that holds no picture file.
inline constexpr const char* kFolderWithoutPictures = "%1 holds no TBF, TGP or TAF file.";

}  // namespace noxa::shell
