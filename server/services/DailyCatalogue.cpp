/*
 * Loads the lists of daily missions and challenges from JSON and turns a day number into the
 * record for that day. Loading is all or nothing: the first bad entry ends it with an error naming
 * the list and the entry's index, so the day methods work on checked values only. Those methods
 * keep no state and read no clock. The same day and the same catalogue therefore give the same
 * record on any server, while adding or moving entries can change what a given day gets.
 */
#include "server/services/DailyCatalogue.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace server::services {
namespace {

constexpr int kRewardKinds = 5;        // coins, keys, hoverboards, head starts, score boosters
constexpr int kLargestAmount = 1000000;

// The game keeps an accepted record in its profile, whose scrambling knows only digits, letters and
// ";-.,/" (";" and "," separate fields): any other character would make the record read back as "".
bool IsValidId(const std::string& id) {
  if (id.empty() || id.size() > 16) return false;
  for (char c : id) {
    // Spelled out as ranges because isalnum depends on the locale and could let other characters
    // through.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool IsValidWord(const std::string& word) {
  if (word.empty() || word.size() > 16) return false;
  for (char c : word) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// Reads `entry[key]` as a whole number in [low, high]; fills `error` naming `where` otherwise.
bool ReadInt(const platform::data::Json& entry, const char* key, int low, int high, const std::string& where, int& out,
             std::string& error) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_number_integer()) {
    error = where + ": \"" + key + "\" must be a whole number";
    return false;
  }
  // Read as long long so that the range check comes before narrowing: 5000000000 is refused here,
  // where a direct read into an int could have changed its value. A number written as 5.0 has
  // already failed the integer test above. On failure out keeps its old value.
  const auto value = found->get<long long>();
  if (value < low || value > high) {
    error = where + ": \"" + key + "\" must lie in " + std::to_string(low) + ".." + std::to_string(high);
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool ReadString(const platform::data::Json& entry, const char* key, const std::string& where, std::string& out,
                std::string& error) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_string()) {
    error = where + ": \"" + key + "\" must be a text";
    return false;
  }
  out = found->get<std::string>();
  return true;
}

// The entry is an object with a usable "id" (it becomes record field 0, so no ";").
bool ReadId(const platform::data::Json& entry, const std::string& where, std::string& id, std::string& error) {
  if (!entry.is_object()) {
    error = where + ": must be an object";
    return false;
  }
  if (!ReadString(entry, "id", where, id, error)) return false;
  if (!IsValidId(id)) {
    error = where + ": \"id\" must be 1-16 of A-Z, a-z, 0-9 and -, which the game's profile can keep";
    return false;
  }
  return true;
}

}  // namespace

// FromJson does not know where its data came from, so the path is put in front of its message
// here.
std::optional<DailyCatalogue> DailyCatalogue::LoadFile(const std::string& path, std::string& error) {
  std::string parseError;
  const auto json = platform::data::ReadJsonFile(path, &parseError);
  if (!json) {
    error = "cannot read the catalogue: " + parseError;
    return std::nullopt;
  }
  auto catalogue = FromJson(*json, error);
  if (!catalogue) error = path + ": " + error;
  return catalogue;
}

// Builds a local catalogue and returns it only when every entry has passed, so a caller never gets
// a partial one. Both lists must be present but may be empty; the day methods then return an empty
// string. Ids are not compared with each other.
std::optional<DailyCatalogue> DailyCatalogue::FromJson(const platform::data::Json& json, std::string& error) {
  if (!json.is_object()) {
    error = "the catalogue must be a JSON object";
    return std::nullopt;
  }
  int itemKinds = 0;
  // Read before the missions because it bounds their "item": with 12 kinds, an item may be 0 to
  // 11.
  if (!ReadInt(json, "missionItemKinds", 1, 1000, "catalogue", itemKinds, error)) return std::nullopt;
  const auto missions = json.find("missions");
  const auto challenges = json.find("challenges");
  if (missions == json.end() || !missions->is_array() || challenges == json.end() || !challenges->is_array()) {
    error = "the catalogue needs the lists \"missions\" and \"challenges\"";
    return std::nullopt;
  }
  DailyCatalogue catalogue;
  for (std::size_t i = 0; i < missions->size(); ++i) {
    const auto& entry = (*missions)[i];
    const std::string where = "mission " + std::to_string(i);
    Mission mission;
    if (!ReadId(entry, where, mission.id, error)) return std::nullopt;
    if (!ReadInt(entry, "item", 0, itemKinds - 1, where, mission.item, error) ||
        !ReadInt(entry, "count", 1, 1000, where, mission.count, error) ||
        !ReadInt(entry, "reward", 0, kRewardKinds - 1, where, mission.reward, error) ||
        !ReadInt(entry, "amount", 1, kLargestAmount, where, mission.amount, error)) {
      return std::nullopt;
    }
    catalogue.missions.push_back(std::move(mission));
  }
  for (std::size_t i = 0; i < challenges->size(); ++i) {
    const auto& entry = (*challenges)[i];
    const std::string where = "challenge " + std::to_string(i);
    Challenge challenge;
    if (!ReadId(entry, where, challenge.id, error)) return std::nullopt;
    if (!ReadString(entry, "word", where, challenge.word, error)) return std::nullopt;
    if (!IsValidWord(challenge.word)) {
      error = where + ": \"word\" must be 1-16 capital letters A-Z";
      return std::nullopt;
    }
    // The limits of "min" and "max" are shifted by one against each other, so that each allowed
    // minimum has a valid maximum above it. The narrowest range, such as 5 and 6, always pays 5,
    // because the maximum itself is never drawn.
    if (!ReadInt(entry, "reward", 0, kRewardKinds - 1, where, challenge.reward, error) ||
        !ReadInt(entry, "min", 1, kLargestAmount - 1, where, challenge.minimum, error) ||
        !ReadInt(entry, "max", 2, kLargestAmount, where, challenge.maximum, error)) {
      return std::nullopt;
    }
    // The game draws from [min, max): an empty range would pay nothing.
    if (challenge.minimum >= challenge.maximum) {
      error = where + ": \"min\" must be below \"max\"";
      return std::nullopt;
    }
    catalogue.challenges.push_back(std::move(challenge));
  }
  return catalogue;
}

// Joins six fields with ";" in an order the reader relies on. A mission "m1" with item 2, count
// 30, reward 0 and amount 500, picked on day 0, becomes "m1;19700101;2;30;0;500".
std::string DailyCatalogue::MissionOfDay(std::int64_t day) const {
  if (missions.empty()) return {};
  const Mission& m = missions[PickForDay(day, missions.size())];
  return m.id + ";" + DayLabel(day) + ";" + std::to_string(m.item) + ";" + std::to_string(m.count) + ";" +
         std::to_string(m.reward) + ";" + std::to_string(m.amount);
}

// Five fields, the last holding two numbers split by a comma: "c1;19700101;WORD;0;100,200". The id
// and word checks keep both separators out of the text fields, so the record splits cleanly.
std::string DailyCatalogue::ChallengeOfDay(std::int64_t day) const {
  if (challenges.empty()) return {};
  const Challenge& c = challenges[PickForDay(day, challenges.size())];
  return c.id + ";" + DayLabel(day) + ";" + c.word + ";" + std::to_string(c.reward) + ";" +
         std::to_string(c.minimum) + "," + std::to_string(c.maximum);
}

// day counts from 1970-01-01, the epoch of sys_days, so 19723 gives "20240101". Zero padding keeps
// the label at eight digits for the years 0 to 9999.
std::string DailyCatalogue::DayLabel(std::int64_t day) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// For 10 entries the stride starts at 6, shares the factor 2 with 10 and moves on to 7, so days 0,
// 1, 2 and 3 pick entries 0, 7, 4 and 1. The search for a stride ends at n - 1 at the latest,
// since neighbouring numbers share no factor. After n days the same order repeats.
std::size_t DailyCatalogue::PickForDay(std::int64_t day, std::size_t size) {
  // Covers the empty list too, for which the modulo below would divide by zero; the callers have
  // to rule that case out before they index with the result.
  if (size <= 1) return 0;
  const auto n = static_cast<std::int64_t>(size);
  // Walking the list with a stride coprime to its size visits every entry once per cycle, and two
  // neighbouring days are one stride apart, so they never get the same entry; a stride near 0.618 n
  // keeps neighbouring days far apart in the file as well.
  auto stride = static_cast<std::int64_t>(std::llround(0.618 * static_cast<double>(n)));
  if (stride < 1) stride = 1;
  while (std::gcd(stride, n) != 1) ++stride;
  // In C++ the remainder of a negative day is negative or zero, so n is added and the remainder
  // taken again: day -3 of 10 becomes position 7. Reducing the day before multiplying also keeps
  // the product below n * n, however large the day is.
  const std::int64_t position = ((day % n) + n) % n;
  return static_cast<std::size_t>((position * stride) % n);
}

}  // namespace server::services
