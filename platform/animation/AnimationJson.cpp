/*
 * Turns parsed JSON into animation clips and animator controllers, refusing what it can't read
 * instead of repairing it. Small readers check one value each and report success as a bool; the
 * two public parsers call them in turn and stop at the first problem, returning null with a
 * message that says where it lies. Each result is built in a fresh object that is handed out at
 * the end, so a failed parse leaves nothing half made with the caller. In a controller, parameters
 * and states are read before the transitions, which refer to both by index.
 */
#include "platform/animation/AnimationJson.h"

#include <cmath>

namespace platform::animation {
namespace {

using data::Json;

// Returns false so that a bool reader can fail in one statement; parsers that return a pointer add
// ", nullptr" after the call. The message is dropped when the caller passes no string.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// A finite number at `key`, or `fallback` when absent; false when present but not a finite number.
bool ReadNumber(const Json& object, const char* key, float fallback, float& out) {
  const auto it = object.find(key);
  if (it == object.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_number()) return false;
  const double d = it->get<double>();
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// An absent key gives the fallback and counts as success; a value of another type fails, so 0 and
// 1 are not taken for false and true.
bool ReadBool(const Json& object, const char* key, bool fallback, bool& out) {
  const auto it = object.find(key);
  if (it == object.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// Absent and not a text both give false. For an optional key the caller therefore tests contains
// first, to tell the two apart.
bool ReadText(const Json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool ReadVector(const Json& j, engine::Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  float v[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) return false;
    v[i] = j[i].get<float>();
  }
  // Written after all three numbers have passed, so a failed read leaves the output as it was.
  out = {v[0], v[1], v[2]};
  return true;
}

// Looks `text` up in a table of names.
template <class E, size_t N>
bool ParseName(const std::pair<const char*, E> (&names)[N], const std::string& text, E& out) {
  // The match is exact, including upper and lower case, and the output is untouched when no name
  // fits.
  for (const auto& [name, value] : names) {
    if (text == name) {
      out = value;
      return true;
    }
  }
  return false;
}

bool ParseEase(const std::string& text, Ease& out) {
  static const std::pair<const char*, Ease> kNames[] = {
      {"linear", Ease::Linear}, {"step", Ease::Step}, {"in", Ease::EaseIn}, {"out", Ease::EaseOut},
      {"inout", Ease::EaseInOut}};
  return ParseName(kNames, text, out);
}

bool ParseProperty(const std::string& text, CurveProperty& out) {
  static const std::pair<const char*, CurveProperty> kNames[] = {
      {"position", CurveProperty::Position}, {"rotation", CurveProperty::Rotation},
      {"euler", CurveProperty::EulerRotation}, {"scale", CurveProperty::Scale}};
  return ParseName(kNames, text, out);
}

bool ReadArgument(const Json& j, engine::Value& out) {
  // Integers are tested before numbers in general, because is_number accepts them too: 3 arrives
  // as a 64-bit integer and 3.0 as a double. Lists and objects are refused.
  if (j.is_null()) out = engine::Value();
  else if (j.is_boolean()) out = engine::Value(j.get<bool>());
  else if (j.is_number_integer()) out = engine::Value(j.get<std::int64_t>());
  else if (j.is_number()) out = engine::Value(j.get<double>());
  else if (j.is_string()) out = engine::Value(j.get<std::string>());
  else return false;
  return true;
}

bool ParseParameterType(const std::string& text, AnimatorParameterType& out) {
  static const std::pair<const char*, AnimatorParameterType> kNames[] = {
      {"trigger", AnimatorParameterType::Trigger}, {"bool", AnimatorParameterType::Bool},
      {"float", AnimatorParameterType::Float}, {"int", AnimatorParameterType::Int}};
  return ParseName(kNames, text, out);
}

bool ParseMode(const std::string& text, ConditionMode& out) {
  static const std::pair<const char*, ConditionMode> kNames[] = {
      {"if", ConditionMode::If}, {"ifnot", ConditionMode::IfNot}, {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals}, {"notequal", ConditionMode::NotEqual}};
  return ParseName(kNames, text, out);
}

// Which condition modes make sense for which parameter type.
bool ModeFits(AnimatorParameterType type, ConditionMode mode) {
  // A condition written without a mode counts as If, which fits Trigger and Bool; Float and Int
  // conditions must therefore spell out their mode.
  switch (type) {
    case AnimatorParameterType::Trigger: return mode == ConditionMode::If;
    case AnimatorParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimatorParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimatorParameterType::Int: return mode != ConditionMode::If && mode != ConditionMode::IfNot;
  }
  return false;
}

// Adds the keys straight to the clip, so a failure halfway leaves earlier keys in it; ParseClip
// then discards the whole clip. The text in where opens each message, and positions in it count
// from 1.
bool ParseCurve(const Json& j, const std::string& where, AnimationClip& clip, std::string* error) {
  if (!j.is_object()) return Fail(error, where + " is not an object");
  std::string path, propertyName;
  // Without a path the curve drives the animated object itself.
  if (j.contains("path") && !ReadText(j, "path", path)) return Fail(error, where + ": \"path\" is not a text");
  if (!ReadText(j, "property", propertyName)) return Fail(error, where + " has no \"property\"");
  CurveProperty property;
  if (!ParseProperty(propertyName, property)) return Fail(error, where + ": unknown property \"" + propertyName + "\"");
  const auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) return Fail(error, where + " has no keys");
  for (size_t k = 0; k < keys->size(); ++k) {
    const Json& key = (*keys)[k];
    const std::string at = where + ", key " + std::to_string(k + 1);
    if (!key.is_object()) return Fail(error, at + " is not an object");
    float t = 0;
    // ReadNumber would take a missing time as 0, hence the separate test that the key is there.
    if (!key.contains("t") || !ReadNumber(key, "t", 0, t) || t < 0) return Fail(error, at + ": \"t\" must be a time >= 0");
    engine::Vector3 v;
    // The contains test must come first: indexing a constant JSON object with a missing key is not
    // allowed.
    if (!key.contains("v") || !ReadVector(key["v"], v)) return Fail(error, at + ": \"v\" must be three numbers");
    Ease ease = Ease::Linear;
    if (key.contains("ease")) {
      std::string easeName;
      if (!ReadText(key, "ease", easeName) || !ParseEase(easeName, ease)) return Fail(error, at + ": unknown ease");
    }
    // Keys may be listed in any order, since AddKey sorts them in. Two curves with the same path
    // and property end up as one.
    clip.AddKey(path, property, t, v, ease);
  }
  return true;
}

}  // namespace

AnimationClipPtr AnimationJson::ParseClip(const Json& j, std::string* error) {
  if (!j.is_object()) return Fail(error, "a clip is not an object"), nullptr;
  std::string name;
  if (!ReadText(j, "name", name) || name.empty()) return Fail(error, "a clip has no name"), nullptr;
  const std::string where = "clip \"" + name + "\"";
  float length = 0;
  // A length that is absent or 0 means the clip is as long as its last key or event.
  if (!ReadNumber(j, "length", 0, length) || length < 0) return Fail(error, where + ": \"length\" must be >= 0"), nullptr;
  WrapMode wrap = WrapMode::Once;
  if (j.contains("wrap")) {
    std::string wrapName;
    if (!ReadText(j, "wrap", wrapName) || !ParseWrapMode(wrapName, wrap)) {
      return Fail(error, where + ": unknown wrap mode"), nullptr;
    }
  }
  // A wrap of "default" passes the parser, but a clip has nothing to fall back on, so the
  // constructor stores Once.
  auto clip = std::make_shared<AnimationClip>(name, length, wrap);
  if (const auto curves = j.find("curves"); curves != j.end()) {
    if (!curves->is_array()) return Fail(error, where + ": \"curves\" is not a list"), nullptr;
    for (size_t c = 0; c < curves->size(); ++c) {
      if (!ParseCurve((*curves)[c], where + ", curve " + std::to_string(c + 1), *clip, error)) return nullptr;
    }
  }
  if (const auto events = j.find("events"); events != j.end()) {
    if (!events->is_array()) return Fail(error, where + ": \"events\" is not a list"), nullptr;
    for (size_t e = 0; e < events->size(); ++e) {
      const Json& ev = (*events)[e];
      const std::string at = where + ", event " + std::to_string(e + 1);
      if (!ev.is_object()) return Fail(error, at + " is not an object"), nullptr;
      float t = 0;
      if (!ev.contains("t") || !ReadNumber(ev, "t", 0, t) || t < 0) return Fail(error, at + ": \"t\" must be a time >= 0"), nullptr;
      std::string function;
      if (!ReadText(ev, "function", function) || function.empty()) return Fail(error, at + " names no function"), nullptr;
      engine::Value argument;
      // Without an argument the value stays empty, the same as for an explicit null.
      if (ev.contains("arg") && !ReadArgument(ev["arg"], argument)) {
        return Fail(error, at + ": \"arg\" must be a number, text or bool"), nullptr;
      }
      clip->AddEvent(t, std::move(function), std::move(argument));
    }
  }
  // Adding keys and events stretches the clip, so a length above the written one reveals an entry
  // that lies too late. With "length" 1 and a key at 1.5, Length gives 1.5 and the clip is
  // refused; with no length given, 1.5 is simply the result.
  if (length > 0 && clip->Length() > length) {
    return Fail(error, where + ": a key or event lies after its \"length\""), nullptr;
  }
  return clip;
}

AnimatorControllerPtr AnimationJson::ParseController(const Json& j, const ClipLookup& findClip, std::string* error) {
  if (!j.is_object()) return Fail(error, "a controller is not an object"), nullptr;
  std::string name;
  if (!ReadText(j, "name", name) || name.empty()) return Fail(error, "a controller has no name"), nullptr;
  const std::string where = "controller \"" + name + "\"";
  auto controller = std::make_shared<AnimatorController>(name);

  if (const auto params = j.find("parameters"); params != j.end()) {
    if (!params->is_array()) return Fail(error, where + ": \"parameters\" is not a list"), nullptr;
    for (const Json& p : *params) {
      std::string pname, typeName;
      if (!p.is_object() || !ReadText(p, "name", pname) || pname.empty()) {
        return Fail(error, where + ": a parameter has no name"), nullptr;
      }
      AnimatorParameterType type;
      if (!ReadText(p, "type", typeName) || !ParseParameterType(typeName, type)) {
        return Fail(error, where + ": parameter \"" + pname + "\" has no known type"), nullptr;
      }
      // The find functions give an index, or a negative number for an unknown name. Conditions
      // look parameters up by name, so a second one of the same name is refused.
      if (controller->FindParameter(pname) >= 0) return Fail(error, where + ": parameter \"" + pname + "\" twice"), nullptr;
      float value = 0;
      if (const auto d = p.find("default"); d != p.end()) {
        // Values are held as floats whatever the type, so true becomes 1 and false 0. Anything
        // else must be a finite number; an explicit null is an error here.
        if (d->is_boolean()) value = d->get<bool>() ? 1.0f : 0.0f;
        else if (!ReadNumber(p, "default", 0, value)) return Fail(error, where + ": parameter \"" + pname + "\" has a bad default"), nullptr;
      }
      controller->AddParameter(pname, type, value);
    }
  }

  const auto states = j.find("states");
  if (states == j.end() || !states->is_array() || states->empty()) return Fail(error, where + " has no states"), nullptr;
  for (const Json& s : *states) {
    std::string sname;
    if (!s.is_object() || !ReadText(s, "name", sname) || sname.empty()) return Fail(error, where + ": a state has no name"), nullptr;
    const std::string at = where + ", state \"" + sname + "\"";
    if (controller->FindState(sname) >= 0) return Fail(error, at + " is defined twice"), nullptr;
    AnimationClipPtr clip;
    // A missing or null clip is allowed and makes a state that plays nothing.
    if (const auto c = s.find("clip"); c != s.end() && !c->is_null()) {
      if (!c->is_string()) return Fail(error, at + ": \"clip\" is not a name"), nullptr;
      // With no lookup function given, a state that names a clip fails like one whose clip is
      // unknown.
      clip = findClip ? findClip(c->get<std::string>()) : nullptr;
      if (!clip) return Fail(error, at + ": no clip \"" + c->get<std::string>() + "\""), nullptr;
    }
    float speed = 1;
    bool loop = false;
    if (!ReadNumber(s, "speed", 1, speed)) return Fail(error, at + ": \"speed\" is not a number"), nullptr;
    // Taken from the clip when the state doesn't say; a PingPong clip does not count as looping
    // here. It has to be read before the clip is moved into AddState below.
    const bool clipLoops = clip && clip->GetWrapMode() == WrapMode::Loop;
    if (!ReadBool(s, "loop", clipLoops, loop)) return Fail(error, at + ": \"loop\" is not true or false"), nullptr;
    controller->AddState(sname, std::move(clip), speed, loop);
  }

  std::string defaultName;
  // Comes after the states, because the name is turned into an index into them. Without the key,
  // the controller keeps the default it already has.
  if (j.contains("default")) {
    if (!ReadText(j, "default", defaultName) || controller->FindState(defaultName) < 0) {
      return Fail(error, where + ": the default state is not one of its states"), nullptr;
    }
    controller->SetDefaultState(controller->FindState(defaultName));
  }

  if (const auto transitions = j.find("transitions"); transitions != j.end()) {
    if (!transitions->is_array()) return Fail(error, where + ": \"transitions\" is not a list"), nullptr;
    for (size_t i = 0; i < transitions->size(); ++i) {
      const Json& t = (*transitions)[i];
      const std::string at = where + ", transition " + std::to_string(i + 1);
      std::string fromName, toName;
      if (!t.is_object() || !ReadText(t, "from", fromName) || !ReadText(t, "to", toName)) {
        return Fail(error, at + " needs \"from\" and \"to\""), nullptr;
      }
      // The word "any" stands for every state and is stored as -1, so a state that has this name
      // can't be picked as a source.
      const int from = fromName == "any" ? -1 : controller->FindState(fromName);
      const int to = controller->FindState(toName);
      // An unknown name gives a negative index as well, so the text must be compared again to tell
      // it from "any".
      if (fromName != "any" && from < 0) return Fail(error, at + ": no state \"" + fromName + "\""), nullptr;
      if (to < 0) return Fail(error, at + ": no state \"" + toName + "\""), nullptr;
      AnimatorTransition transition;
      transition.from = from;
      transition.to = to;
      // The presence of the key switches the exit time on, even when its value is 0. Without it
      // the read below still stores 1, with hasExitTime left false.
      transition.hasExitTime = t.contains("exitTime");
      if (!ReadNumber(t, "exitTime", 1, transition.exitTime) || transition.exitTime < 0) {
        return Fail(error, at + ": \"exitTime\" must be >= 0"), nullptr;
      }
      if (!ReadNumber(t, "duration", 0, transition.duration) || transition.duration < 0) {
        return Fail(error, at + ": \"duration\" must be >= 0"), nullptr;
      }
      if (!ReadBool(t, "toSelf", false, transition.canTransitionToSelf)) {
        return Fail(error, at + ": \"toSelf\" is not true or false"), nullptr;
      }
      if (const auto conditions = t.find("conditions"); conditions != t.end()) {
        if (!conditions->is_array()) return Fail(error, at + ": \"conditions\" is not a list"), nullptr;
        for (const Json& c : *conditions) {
          std::string pname, modeName = "if";
          if (!c.is_object() || !ReadText(c, "parameter", pname)) return Fail(error, at + ": a condition names no parameter"), nullptr;
          const int p = controller->FindParameter(pname);
          if (p < 0) return Fail(error, at + ": no parameter \"" + pname + "\""), nullptr;
          ConditionMode mode = ConditionMode::If;
          if (c.contains("mode") && (!ReadText(c, "mode", modeName) || !ParseMode(modeName, mode))) {
            return Fail(error, at + ": unknown condition mode"), nullptr;
          }
          // Checked against the type declared in the parameter list: "greater" on a Bool is
          // refused, and so is "equals" on a Float.
          if (!ModeFits(controller->Parameters()[static_cast<size_t>(p)].type, mode)) {
            return Fail(error, at + ": mode \"" + modeName + "\" does not fit parameter \"" + pname + "\""), nullptr;
          }
          // Stays 0 when no value is written, so "greater" alone is stored with a threshold of 0.
          float threshold = 0;
          if (!ReadNumber(c, "value", 0, threshold)) return Fail(error, at + ": \"value\" is not a number"), nullptr;
          transition.conditions.push_back({p, mode, threshold});
        }
      }
      // Nothing would say when such a transition is due. An empty condition list counts as having
      // none, so it also needs an exit time.
      if (transition.conditions.empty() && !transition.hasExitTime) {
        return Fail(error, at + " has neither conditions nor an exit time"), nullptr;
      }
      AnimatorTransition& added = controller->AddTransition(from, to);
      // Replaces the whole record that AddTransition made, including its two ends, which is why
      // from and to were also set in the local transition.
      added = std::move(transition);
    }
  }
  return controller;
}

}  // namespace platform::animation
