#pragma once
// What the scenario tests that run their own leaderboard service (apptest::StartService) send it and
// serve from it: a form post waited for, and PNG pictures for its folder of pages.

#include "Headless.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "tests/platform/testing/TestPictures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app::test {

// RGBA pixels of a fixed pattern, opaque.
inline std::vector<std::uint8_t> Rgba(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
  return pixels;
}

inline std::string PngOf(int width, int height) { return platform::test::PngBytes(width, height, Rgba(width, height)); }

// One form post, waited for; "<no reply>" when none came.
inline std::string Post(const std::string& url, const platform::net::FormFields& fields) {
  platform::net::HttpClient client;
  auto request = client.PostForm(url, fields);
  for (int i = 0; i < 500 && !request->IsDone(); ++i) {
    client.WaitForActivity(20);
    client.Poll();
  }
  return request->IsDone() ? request->Text() : "<no reply>";
}

}  // namespace app::test
