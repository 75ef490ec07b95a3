#pragma once
// The base of every game test fixture: the game record's static fields as the test found them come
// back when it ends (read from the record's registrations, so a field added to Modules is covered
// without touching a test), and the record forgets the scene objects the test registered.

#include "core/Modules.h"
#include "tests/platform/testing/StaticFieldSnapshot.h"

#include <gtest/gtest.h>

namespace core::test {
class GameFixture : public ::testing::Test {
 protected:
  // Runs after the test's own members (its engine) are gone; the fields are restored after it.
  ~GameFixture() override { Modules::ClearSceneReferences(); }

 private:
  platform::test::StaticFieldSnapshot record{Modules::StaticClass()};
};
}  // namespace core::test
