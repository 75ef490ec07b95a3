#pragma once
// What the scenario tests that run their own leaderboard service send it and serve from it: the
// service itself with a folder of pages, a form post waited for, and PNG pictures for the folder.

#include "Headless.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/EmbeddedService.h"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// plovantix-services with its data and log in `dir`, serving the files of `pages`; null with `error`.
inline std::unique_ptr<platform::EmbeddedService> StartService(const TempDir& dir, const std::filesystem::path& pages,
                                                               std::string& error) {
  platform::EmbeddedService::Options options;
  options.executable = PLOVANTIX_SERVICES_EXE;
  options.dataDir = dir.File("service");
  options.logFile = dir.File("service.log");
  options.extraArgs = {"--pages", pages.string()};
  return platform::EmbeddedService::Start(options, error);
}

// RGBA pixels of a fixed pattern, opaque.
inline std::vector<std::uint8_t> Rgba(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
  return pixels;
}

inline std::string PngOf(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const auto pixels = Rgba(width, height);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return "";
  out.resize(size);
  return out;
}

// One form post, waited for; "<no reply>" when none came.
inline std::string Post(const std::string& url, const platform::FormFields& fields) {
  platform::HttpClient client;
  auto request = client.PostForm(url, fields);
  for (int i = 0; i < 500 && !request->IsDone(); ++i) {
    client.WaitForActivity(20);
    client.Poll();
  }
  return request->IsDone() ? request->Text() : "<no reply>";
}

}  // namespace apptest
