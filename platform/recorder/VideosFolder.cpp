/*
 * Finds the folder that recordings go to and claims a file name in it. FindVideosFolder tries the
 * environment, then hands the text of the user's directory settings to ReadVideosLine, then falls
 * back to a folder under home. ReserveVideoFile takes such a folder, makes it and creates an empty
 * file to hold the name. Nothing is kept between calls, and failure is an empty string.
 */
#include "platform/recorder/VideosFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::recorder {
namespace {

constexpr int kMaxSuffix = 1000;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give "", so callers need a single test.
  return value && *value ? value : "";
}

// The size test keeps a lone "/" whole: "/home/u//" becomes "/home/u", but "/" stays.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string ReadVideosLine(const std::string& userDirs, const std::string& home) {
  std::istringstream lines(userDirs);
  std::string line;
  std::string found;
  while (std::getline(lines, line)) {
    line = Trim(line);
    constexpr std::string_view kKey = "XDG_VIDEOS_DIR=";
    // Searching backwards from position 0 is a prefix test, so a line starting with "#" is
    // skipped.
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    // The format: a double-quoted path, either absolute or starting with $HOME/ (or $HOME alone).
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // A later fitting line replaces an earlier one. Dropping five characters keeps the slash:
    // "$HOME/Clips" with home "/home/u" gives "/home/u/Clips".
    if (value == "$HOME") found = home;
    else if (value.rfind("$HOME/", 0) == 0) found = home.empty() ? "" : home + value.substr(5);
    else if (!value.empty() && value.front() == '/') found = value;
  }
  return found;
}

std::string FindVideosFolder() {
  if (std::string set = Environment("XDG_VIDEOS_DIR"); !set.empty()) return set;
  const std::string home = Environment("HOME");
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty()) {
    std::ifstream file(config + "/user-dirs.dirs");
    std::stringstream text;
    // When the file can't be opened the text stays empty, no line is found and the fallback below
    // applies.
    text << file.rdbuf();
    const std::string named = ReadVideosLine(text.str(), home);
    // A folder set to the home folder itself is one the user turned off.
    if (!named.empty() && WithoutTrailingSlash(named) != WithoutTrailingSlash(home)) {
      return named;
    }
  }
  return home.empty() ? "" : home + "/Videos";
}

std::string ReserveVideoFile(const std::string& folder, const std::string& prefix, std::time_t now, std::string* error) {
  if (folder.empty()) {
    *error = "there is no videos folder (no home folder is set)";
    return "";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The left test comes first because is_directory overwrites `ec`, which would lose the reason
  // create_directories gave.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    *error = "the videos folder " + folder + " cannot be made: " + (ec ? ec.message() : "it is not a folder");
    return "";
  }
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = (std::filesystem::path(folder) / (prefix + "-" + stamp)).string();
  for (int n = 1; n <= kMaxSuffix; ++n) {
    const std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".mp4";
    // O_EXCL makes the check and the creation one step, so a name taken by another process
    // meanwhile gives EEXIST instead of a shared file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // Only a taken name is worth another suffix; other errors end the search at once.
    if (errno != EEXIST) {
      *error = "the video file " + path + " cannot be made: " + std::strerror(errno);
      return "";
    }
  }
  *error = "the videos folder " + folder + " has no free name for a recording";
  return "";
}

}  // namespace platform::recorder
