// The rule every player's picture meets before it is fetched: a well-formed http(s) address, and
// nothing on the player's machine or local network unless the service naming it is local itself.

#include "core/AvatarLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace core::test {
namespace {

// One address with the answer expected from each kind of service.
struct AddressCase {
  const char* url;
  bool fromPublic;  // allowed when the service is public
  bool fromLocal;   // allowed when the service is local
};

TEST(AvatarLoaderTest, AddressRule) {
  const std::string publicService = "https://scores.example/";
  const std::string localService = "http://127.0.0.1:8123/";
  const AddressCase cases[] = {
      {"https://pics.example/a.png", true, true},
      {"http://93.184.216.34/a.jpg", true, true},
      {"http://127.0.0.1:8123/a.png", false, true},
      {"http://localhost/a.png", false, true},
      {"http://10.0.0.5/a.png", false, true},
      {"http://172.20.1.1/a.png", false, true},
      {"http://192.168.1.1/a.png", false, true},
      {"http://169.254.169.254/latest/meta-data", false, true},
      {"http://[::1]/a.png", false, true},
      {"http://[fd12::1]/a.png", false, true},
      {"http://[fe80::1]/a.png", false, true},
      {"http://[::ffff:127.0.0.1]/a.png", false, true},
      {"http://0.0.0.0/a.png", false, true},
      {"Null", false, false},
      {"", false, false},
      {"pics.example/a.png", false, false},
      {"file:///etc/passwd", false, false},
      {"ftp://pics.example/a.png", false, false},
      {"http://[::1/a.png", false, false},
      {"http://pics.example:99999/a.png", false, false},
      {"http://pics example/a.png", false, false},
  };
  for (const AddressCase& c : cases) {
    EXPECT_EQ(AvatarLoader::AddressAllowed(c.url, publicService), c.fromPublic) << c.url << " from a public service";
    EXPECT_EQ(AvatarLoader::AddressAllowed(c.url, localService), c.fromLocal) << c.url << " from a local service";
  }
}

TEST(AvatarLoaderTest, WhichServicesAreLocal) {
  for (const char* local : {"http://127.0.0.1:8123/", "http://localhost:80/", "http://192.168.0.2/", "http://[::1]:9/"}) {
    EXPECT_TRUE(AvatarLoader::ServiceIsLocal(local)) << local;
  }
  // Empty or unreadable text counts as not local.
  for (const char* notLocal : {"https://scores.example/", "http://8.8.8.8/", "", "not a url"}) {
    EXPECT_FALSE(AvatarLoader::ServiceIsLocal(notLocal)) << notLocal;
  }
}

TEST(AvatarLoaderTest, ARefusedAddressSendsNothing) {
  AvatarLoader loader;
  // Null is the sign of refusal. This address is well formed but local while the service is
  // public; the next is no address at all, so even a local service does not help it.
  EXPECT_EQ(loader.Start("http://127.0.0.1:1/a.png", "https://scores.example/"), nullptr);
  EXPECT_EQ(loader.Start("Null", "http://127.0.0.1:8123/"), nullptr);
}

}  // namespace
}  // namespace core::test
