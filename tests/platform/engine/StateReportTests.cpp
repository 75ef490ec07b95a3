/*
 * Checks that the report built from a component's registered fields matches JSON written out by
 * hand, down to the text. The test component registers most of its fields as reported and one as a
 * plain field, then the two dumps are compared. A number that JSON cannot express is checked
 * separately.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace platform::engine::test {
namespace {

enum class Mood : int { calm = 0, keen = 3 };

class Reported : public engine::Behaviour<Reported> {
 public:
  static constexpr const char* kClassName = "ReportedForTest";
  static void Register(engine::ClassBuilder<Reported>& b) {
    b.ReportedField("lane", &Reported::lane);
    b.ReportedField("speed", &Reported::speed);
    b.ReportedField("mood", &Reported::mood);
    b.ReportedField("target", &Reported::target);
    b.ReportedField("landed", &Reported::landed);
    b.ReportedField("clip", &Reported::clip);
    // Registered with Field instead of ReportedField: known to the engine, yet absent from the
    // report.
    b.Field("tuning", &Reported::tuning);
  }
  int lane = -1;
  float speed = 0.1f;
  Mood mood = Mood::keen;
  // The middle value is -2^-15, small enough to bring an exponent into the printed text.
  engine::Vector3 target{0.5f, -3.0517578125e-05f, 7};
  bool landed = true;
  std::string clip = "Run";
  float tuning = 2;
};

TEST(StateReport, ASectionOfReportedFieldsReadsAsOneWrittenByHand) {
  engine::Engine engine;
  auto* c = engine.CreateObject("Runner")->AddComponent<Reported>();
  // Comparing dumps instead of values makes number formatting count too; the enum is written as
  // its integer, here 3.
  const data::Json byHand{{"lane", c->lane},
                              {"speed", c->speed},
                              {"mood", static_cast<int>(c->mood)},
                              {"target", {c->target.x, c->target.y, c->target.z}},
                              {"landed", c->landed},
                              {"clip", c->clip}};
  EXPECT_EQ(engine::StateReport::Fields(*c).dump(), byHand.dump()) << "the same keys, values and formatting";
  EXPECT_FALSE(engine::StateReport::Fields(*c).contains("tuning")) << "a field that is not reported stays out";

  c->speed = std::nanf("");  // a value JSON cannot hold shows as null, as it does when written by hand
  EXPECT_TRUE(engine::StateReport::Fields(*c)["speed"].is_null());
  const data::Json written{{"speed", c->speed}};
  EXPECT_EQ(written.dump(), "{\"speed\":null}");
}

}  // namespace
}  // namespace platform::engine::test
