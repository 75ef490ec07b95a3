/*
 * Turns the text of an input script into a time-ordered list of checked commands, and applies the
 * `set` ones to the scene. Load reads a file and hands its text to Parse, which gives up at the
 * first bad line, so the commands of a parsed Script are well formed. Playing leans on that:
 * ScriptKeyCode, and the swipe case in ScriptPlayer, fall back to a default for a word that Parse
 * would have refused. Whether a named type or member exists is found out only when the command is
 * played.
 */
#include "app/Script.h"

#include "platform/base/CheckedNumber.h"
#include "platform/data/Json.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {
// The whole word must be the number: strtod stops at the first character it cannot use, so "1.5x"
// leaves `end` short of the word's end and is refused. The isfinite test refuses "inf", "nan" and
// "1e999", which overflows to infinity.
bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && std::isfinite(out);
}

// The carriage return is in the set because Load reads in binary mode: a script with Windows line
// endings keeps one at the end of every line.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}
}  // namespace

std::optional<Script> Script::Parse(const std::string& text, const std::string& fileName, std::string* error) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  // Holds lineNumber by reference, so the message names the line being read at the time of the
  // call.
  auto fail = [&](const std::string& problem) {
    if (error) *error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    // The comment is cut off before any word is looked at, so a '#' can be part of neither a typed
    // text nor an argument.
    const auto hash = raw.find('#');
    const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string secondsWord, verb;
    words >> secondsWord >> verb;
    ScriptCommand c;
    c.line = lineNumber;
    if (!ParseNumber(secondsWord, c.seconds) || c.seconds < 0) return fail("'" + secondsWord + "' is not a time in seconds");
    // The command's frame number has to fit an int: at 60 frames per second that allows about
    // 35.79 million seconds.
    if (!platform::data::CheckedToInt<int>(std::ceil(c.seconds * kFramesPerSecond))) {
      return fail("'" + secondsWord + "' is later than a run can last");
    }
    if (verb.empty()) return fail("a command is missing after the time");
    std::string rest;
    // Takes the rest of the line in one piece, so spaces inside a typed text survive; only those
    // at the ends are trimmed.
    std::getline(words, rest);
    rest = Trim(rest);
    std::istringstream args(rest);
    auto readPoint = [&]() -> bool {
      std::string xs, ys, extra;
      // A missing number leaves its word empty, which ParseNumber refuses, and `extra` catches a
      // third word, so "10 20 30" is an error.
      args >> xs >> ys >> extra;
      double x = 0, y = 0;
      if (!ParseNumber(xs, x) || !ParseNumber(ys, y) || !extra.empty()) return false;
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
      // A place beyond what a float holds would reach the touch input as an infinity.
      return std::isfinite(c.x) && std::isfinite(c.y);
    };
    if (verb == "press" || verb == "move" || verb == "tap") {
      c.verb = verb == "press" ? ScriptVerb::Press : verb == "move" ? ScriptVerb::Move : ScriptVerb::Tap;
      if (!readPoint()) return fail(verb + " needs two numbers: X Y");
    } else if (verb == "release" || verb == "doubletap" || verb == "quit") {
      c.verb = verb == "release" ? ScriptVerb::Release : verb == "doubletap" ? ScriptVerb::DoubleTap : ScriptVerb::Quit;
      if (!rest.empty()) return fail(verb + " takes no arguments");
    } else if (verb == "swipe") {
      c.verb = ScriptVerb::Swipe;
      c.word = rest;
      if (c.word != "left" && c.word != "right" && c.word != "up" && c.word != "down") {
        return fail("swipe needs left, right, up or down");
      }
    } else if (verb == "key") {
      c.verb = ScriptVerb::Key;
      c.word = rest;
      // Keep this list in step with ScriptKeyCode: a name added only here would be accepted and
      // then played as Escape.
      static const char* known[] = {"escape", "left", "right", "up", "down", "space", "return", "f11"};
      if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return c.word == k; })) {
        return fail("unknown key '" + c.word + "'");
      }
    } else if (verb == "type") {
      // The text typed into the field being edited, as a keyboard gives it: the rest of the line.
      c.verb = ScriptVerb::Type;
      c.word = rest;
      if (c.word.empty()) return fail("type needs a text");
    } else if (verb == "erase") {
      c.verb = ScriptVerb::Erase;
      double n = 0;
      // The range and the whole-number test are made on the double, so 2.5 is refused and the cast
      // below is exact.
      if (!ParseNumber(rest, n) || n < 1 || n > 1000 || n != std::floor(n)) return fail("erase needs a count of characters, 1 to 1000");
      c.count = static_cast<int>(n);
    } else if (verb == "call" || verb == "set") {
      c.verb = verb == "call" ? ScriptVerb::Call : ScriptVerb::Set;
      // The first word is the member and the remainder its argument: "call A.B 3 x" gives the word
      // "A.B" and the argument "3 x".
      args >> c.word;
      std::getline(args, c.argument);
      c.argument = Trim(c.argument);
      const auto dot = c.word.find('.');
      // Both sides of the first dot must have text: "A.", ".B" and "A" are refused. Later dots
      // stay in the member's name, and the players split at the same first dot.
      if (dot == std::string::npos || dot == 0 || dot + 1 == c.word.size()) {
        return fail(verb + " needs Type." + (verb == "call" ? "Method" : "field"));
      }
      // A call may lack its argument here, as only the class table knows whether the method takes
      // one; CallByName checks that.
      if (c.verb == ScriptVerb::Set && c.argument.empty()) return fail("set needs a value");
    } else if (verb == "dump") {
      c.verb = ScriptVerb::Dump;
      c.word = rest;
      if (c.word.empty() || c.word.find(' ') != std::string::npos) return fail("dump needs one label");
    } else {
      return fail("unknown command '" + verb + "'");
    }
    script.commands.push_back(std::move(c));
  }
  // PlayDue stops at the first command that is not yet due, so the list must be in time order. The
  // sort is stable so that a press and a move given for the same second keep their order in the
  // file.
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.seconds < b.seconds; });
  return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string* error) {
  std::error_code ec;
  // Opening a folder as a file can succeed on some systems, so it is ruled out first. With `ec`
  // given, a path that does not exist yields false instead of an exception and is reported below
  // as unreadable.
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = path + ": is a folder, not a script";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // For an empty file this insertion sets the fail bit of `text`, not of `in`, so an empty script
  // loads as one without commands.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  return Parse(text.str(), path, error);
}

platform::engine::KeyCode ScriptKeyCode(const std::string& name) {
  if (name == "left") return platform::engine::KeyCode::Left;
  if (name == "right") return platform::engine::KeyCode::Right;
  if (name == "up") return platform::engine::KeyCode::Up;
  if (name == "down") return platform::engine::KeyCode::Down;
  if (name == "space") return platform::engine::KeyCode::Space;
  if (name == "return") return platform::engine::KeyCode::Return;
  if (name == "f11") return platform::engine::KeyCode::F11;
  return platform::engine::KeyCode::Escape;
}

bool ScriptSetField(platform::engine::Engine& engine, const ScriptCommand& c) {
  const auto dot = c.word.find('.');
  const std::string type = c.word.substr(0, dot), field = dot == std::string::npos ? "" : c.word.substr(dot + 1);
  const platform::engine::ClassInfo* info = platform::engine::ClassInfo::Find(type);
  const platform::engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
  if (!f || !f->set) {
    std::fprintf(stderr, "plovantix: script line %d: %s has no settable field %s\n", c.line, type.c_str(), field.c_str());
    return false;
  }
  // A static field has no owner and is set with a null target; any other needs a component of that
  // type in the scene.
  platform::engine::Component* target = f->isStatic ? nullptr : engine.FindComponentByClass(type);
  if (!f->isStatic && !target) {
    std::fprintf(stderr, "plovantix: script line %d: no %s in the scene\n", c.line, type.c_str());
    return false;
  }
  // So 5 arrives as a number and hello, which is no JSON, as text. To pass the text 5, the script
  // writes it in double quotes.
  auto parsed = platform::data::ParseJson(c.argument);
  const platform::data::Json value = parsed ? *parsed : platform::data::Json(c.argument);
  if (!f->set(target, value)) {
    std::fprintf(stderr, "plovantix: script line %d: '%s' does not fit %s\n", c.line, c.argument.c_str(), c.word.c_str());
    return false;
  }
  return true;
}

}  // namespace app
