// The service's plain pages: only plain names of the served types, of a bounded size, directly in
// their folder, are read; a missing folder gives none.

#include "server/services/StaticPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace server::services::test {
namespace {

TEST(StaticPagesTest, OnlyPlainNamesOfServedTypesDirectlyInTheFolderAreRead) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("plovantix-pages-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "inner");
  const auto write = [&](const std::string& name, const std::string& body) { std::ofstream(dir / name) << body; };
  write("privacy.html", "<p>policy</p>");
  write("icon.svg", "<svg/>");
  write("notes.txt", "hello");
  write("run.sh", "#!/bin/sh");                         // not a served type
  write(".hidden.html", "x");                           // not a plain name
  write("two.dots.html", "x");
  write("big.html", std::string(StaticPages::kMaxPageBytes + 1, 'a'));
  write("inner/deep.html", "x");                        // not directly in the folder

  std::size_t skipped = 0;
  const StaticPages pages = StaticPages::LoadFolder(dir.string(), &skipped);
  struct Case {
    const char* name;
    bool served;
    const char* type;
  };
  for (const Case& c : {Case{"privacy.html", true, "text/html; charset=utf-8"}, Case{"icon.svg", true, "image/svg+xml"},
                        Case{"notes.txt", true, "text/plain; charset=utf-8"}, Case{"run.sh", false, ""},
                        Case{".hidden.html", false, ""}, Case{"two.dots.html", false, ""}, Case{"big.html", false, ""},
                        Case{"inner/deep.html", false, ""}, Case{"deep.html", false, ""}, Case{"../privacy.html", false, ""}}) {
    const auto page = pages.Find(c.name);
    EXPECT_EQ(page.has_value(), c.served) << c.name;
    if (page) EXPECT_EQ(page->contentType, c.type) << c.name;
  }
  EXPECT_EQ(pages.Find("privacy.html")->body, "<p>policy</p>");
  EXPECT_EQ(skipped, 5u) << "the script, the two odd names, the big page and the folder";

  EXPECT_EQ(StaticPages::LoadFolder((dir / "missing").string()).Count(), 0u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace server::services::test
