#pragma once
// The missions and challenges the service hands out: one of each per day, the same for everyone on
// that day and a different one on the next, read from a catalogue file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace server::services {

class DailyCatalogue {
 public:
  struct Mission {
    std::string id;          // record field 0
    int item = 0;            // mission item kind, index into the game's mission item list
    int count = 0;           // items to collect in one run
    int reward = 0;          // reward kind 0..4
    int amount = 0;          // reward amount
  };
  struct Challenge {
    std::string id;          // record field 0
    std::string word;        // capital letters A-Z
    int reward = 0;          // reward kind 0..4
    int minimum = 0;         // reward range, drawn from [minimum, maximum)
    int maximum = 0;
  };

  static std::optional<DailyCatalogue> LoadFile(const std::string& path, std::string& error);
  static std::optional<DailyCatalogue> FromJson(const platform::data::Json& json, std::string& error);

  // "id;YYYYMMDD;item;count;reward;amount", or "" when the catalogue has no mission.
  std::string MissionOfDay(std::int64_t day) const;
  // "id;YYYYMMDD;WORD;reward;min,max", or "" when the catalogue has no challenge.
  std::string ChallengeOfDay(std::int64_t day) const;

  // Days since 1970-01-01 written as YYYYMMDD (the Gregorian date of that UTC day).
  static std::string DayLabel(std::int64_t day);
  // Index of the entry for `day` among `size` entries: consecutive days never share one when size > 1.
  static std::size_t PickForDay(std::int64_t day, std::size_t size);

  std::size_t MissionCount() const { return missions.size(); }
  std::size_t ChallengeCount() const { return challenges.size(); }

 private:
  std::vector<Mission> missions;      // in file order
  std::vector<Challenge> challenges;  // in file order
};

}  // namespace server::services
