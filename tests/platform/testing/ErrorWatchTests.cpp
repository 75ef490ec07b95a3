// The test binaries' error watch and the helpers fixtures use to leave no state behind.
#include "platform/base/Log.h"
#include "platform/engine/Behaviour.h"
#include "tests/platform/testing/ExpectErrors.h"
#include "tests/platform/testing/StaticFieldSnapshot.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace platform::test {
namespace {

using base::LogLevel;
using platform::test::ExpectErrors;

TEST(ErrorWatchTest, AnErrorNoTestDeclaresFailsTheTestAndNamesTheLine) {
  // The macro catches the failure that the watch adds and passes only if there is exactly one and
  // it contains the given text, so this test itself stays green.
  EXPECT_NONFATAL_FAILURE(base::Log(LogLevel::Error, "the pool has no segment 7"), "the pool has no segment 7");
  base::Log(LogLevel::Warning, "a warning is no failure");
}

TEST(ErrorWatchTest, ADeclaredErrorIsCountedAndOnlyWhatMatchesIsExcused) {
  // The pattern is searched for within the line, so the "sound on Coin: " prefix does not matter,
  // and \w+ covers both audioCoinX and audioJump.
  ExpectErrors missing("no clip audio\\w+");
  base::Log(LogLevel::Error, "sound on Coin: no clip audioCoinX");
  base::LogF(LogLevel::Error, "sound on Coin: no clip %s", "audioJump");
  EXPECT_EQ(missing.Count(), 2);
  EXPECT_NONFATAL_FAILURE(base::Log(LogLevel::Error, "no scene is named Nowhere"), "Nowhere");
  // Still 2: the error about the scene went to the failure path and left the count alone.
  EXPECT_EQ(missing.Count(), 2);
}

TEST(ErrorWatchTest, ADeclarationThatItsTestNeverMeetsFails) {
  // The braces end the object's life inside the macro's statement, which is where the destructor
  // adds the failure to be caught.
  EXPECT_NONFATAL_FAILURE({ ExpectErrors never("has no method Tock"); }, "has no method Tock");
  EXPECT_NONFATAL_FAILURE(
      {
        ExpectErrors twice("locked", 2);
        base::Log(LogLevel::Error, "settings store: database is locked");
      },
      "saw 1");
}

// A class with class-wide state, as the game record has.
class Tally : public engine::Behaviour<Tally> {
 public:
  static constexpr const char* kClassName = "Tally";
  static void Register(engine::ClassBuilder<Tally>& b) {
    b.StaticField("total", &total);
    b.StaticField("label", &label);
    b.Field("own", &Tally::own);
  }
  static inline int total = 3;
  static inline std::string label = "start";
  int own = 0;
};

TEST(StaticFieldSnapshotTest, EveryStaticFieldOfTheTableComesBackAndNothingElseIsKept) {
  {
    // The inner scope makes the snapshot's destructor write 3 and "start" back before the checks
    // below.
    platform::test::StaticFieldSnapshot snapshot(Tally::StaticClass());
    EXPECT_EQ(snapshot.Size(), 2u) << "the instance field is not class-wide";
    Tally::total = 99;
    Tally::label = "changed";
  }
  EXPECT_EQ(Tally::total, 3);
  EXPECT_EQ(Tally::label, "start");
}

}  // namespace
}  // namespace platform::test
