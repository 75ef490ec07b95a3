#pragma once
// Where recordings go: the user's videos folder of the XDG user directories, and a file name in it
// that no earlier recording has.

#include <ctime>
#include <string>

namespace platform::recorder {

// $XDG_VIDEOS_DIR when set; else the XDG_VIDEOS_DIR line of user-dirs.dirs (in $XDG_CONFIG_HOME, else
// ~/.config; the file xdg-user-dir reads), unless it names the home folder itself (a folder turned
// off); else ~/Videos. "" without a home folder.
std::string FindVideosFolder();

// The value of the XDG_VIDEOS_DIR line of a user-dirs.dirs text, with "$HOME/" put in front of a
// path it names so; "" when the text has no such line or the line is not one the format allows.
std::string ReadVideosLine(const std::string& userDirs, const std::string& home);

// Makes `folder` (and its parents) and reserves a new file in it, "<prefix>-YYYYMMDD-HHMMSS.mp4" of
// the local time `now`, with "-2", "-3" ... before the extension when that name is taken: the file is
// made empty, so two recordings never share it. The path, or "" with `error`.
std::string ReserveVideoFile(const std::string& folder, const std::string& prefix, std::time_t now, std::string* error);

}  // namespace platform::recorder
