/*
 * Checks a cache of reply texts guarded by a generation number. A caller takes the generation
 * before it reads its data and hands it back to Store. Invalidate moves the number on, which hides
 * older entries and turns away replies that were read too early.
 */
#include "server/services/ListCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server::services::test {
namespace {

TEST(ListCacheTest, ServesAReplyUntilAWriteMovesTheGenerationOn) {
  ListCache cache;
  std::string body;
  EXPECT_FALSE(cache.Find("world", body));
  cache.Store("world", cache.Generation(), "Ann;Null;5");
  ASSERT_TRUE(cache.Find("world", body));
  EXPECT_EQ(body, "Ann;Null;5");
  EXPECT_FALSE(cache.Find("country", body));
  cache.Invalidate();
  EXPECT_FALSE(cache.Find("world", body));
  cache.Store("world", cache.Generation(), "Bob;Null;9\nAnn;Null;5", {"id-bob", "id-ann"});
  std::vector<std::string> owners;
  ASSERT_TRUE(cache.Find("world", body, &owners));
  EXPECT_EQ(body, "Bob;Null;9\nAnn;Null;5");
  EXPECT_EQ(owners, (std::vector<std::string>{"id-bob", "id-ann"})) << "the players of the lines come with them";
  // The 12 is the length of the two owner ids, six characters each.
  EXPECT_GE(cache.Bytes(), std::string("world").size() + body.size() + 12) << "and count towards the bound";
}

TEST(ListCacheTest, AReplyReadBeforeAWriteIsNeverKept) {
  // A reader saw the generation, asked the database, and a write committed before it stored.
  ListCache cache;
  const std::uint64_t seen = cache.Generation();
  cache.Invalidate();
  cache.Store("world", seen, "stale");
  std::string body;
  EXPECT_FALSE(cache.Find("world", body));
  // Two readers of the same generation: the first one's reply stays.
  const std::uint64_t now = cache.Generation();
  cache.Store("world", now, "first");
  // Storing does not move the generation, so this number is still current and the reply is ignored
  // only because the key is already filled.
  cache.Store("world", now, "second");
  ASSERT_TRUE(cache.Find("world", body));
  EXPECT_EQ(body, "first");
}

TEST(ListCacheTest, ManyKeysStayWithinTheByteBound) {
  ListCache cache(1000);
  for (int i = 0; i < 500; ++i) {
    // Key and text come to at least 49 bytes, so 500 entries would need over 24000 and room has to
    // be made along the way.
    cache.Store("country-" + std::to_string(i), cache.Generation(), std::string(40, 'x'));
    EXPECT_LE(cache.Bytes(), 1000u) << i;
  }
  // This entry alone exceeds the bound, so it must not be kept at all.
  cache.Store("huge", cache.Generation(), std::string(2000, 'x'));
  std::string body;
  EXPECT_FALSE(cache.Find("huge", body));
  EXPECT_LE(cache.Bytes(), 1000u);
}

}  // namespace
}  // namespace server::services::test
