// Publishing 2,000 new articles with 3 pictures each against `cp -r` of the
// same archive, the two alternated in one run so that the machine's load
// weighs on both alike.
#include "../scratch_dir.h"
#include "../stopwatch.h"
#include "core/commands/publish/publish_new_articles.h"
#include "core/ports/silent_ui.h"
#include "core/publish/baseline.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Has to be a multiple of 200, the number of subcategories: makeArchive puts kArticles / 200
// articles in each, and a remainder would be dropped while the report still printed the full
// number.
constexpr int kArticles = 2000;
constexpr int kPictures = 3;
constexpr int kRounds = 7;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The tree and the files: 20 categories of 10 subcategories of 10 articles.
void makeArchive(ql::MainState& state) {
  const fs::path& base = state.baseDir;
  fs::create_directories(base / "images");
  fs::copy_file(fs::path(QUILLORA_DEMO_BASE) / "_template_.html", base / "_template_.html");
  // Filler of fixed size: 6,000 pictures of 8 KB come to about 49 MB, against some 6 MB of page
  // text.
  const std::string picture(8 * 1024, 'p');
  const std::string text(3 * 1024, 't');
  int number = 0;
  for (int c = 0; c < 20; ++c) {
    ql::TreeNode* category = state.tree.appendTop();
    category->setValue(ql::ColTitle, ql::text::win("Категория ") + std::to_string(c));
    for (int s = 0; s < 10; ++s) {
      ql::TreeNode* sub = state.tree.appendChild(category);
      sub->setValue(ql::ColTitle, "Sub " + std::to_string(c) + "." + std::to_string(s));
      // `number` runs on across subcategories, from 0 to 1999, so page and picture names do not
      // collide.
      for (int a = 0; a < kArticles / 200; ++a, ++number) {
        const std::string name = "article_" + std::to_string(number);
        ql::TreeNode* article = state.tree.appendChild(sub);
        article->setValue(ql::ColTitle, "Article " + std::to_string(number));
        article->setValue(ql::ColFileName, name + ".html");
        std::string page = "<html><body>\r\n<!-- begin -->\r\n<p>" + text + "</p>\r\n";
        for (int p = 0; p < kPictures; ++p) {
          const std::string image = "images/" + name + "_" + std::to_string(p) + ".png";
          page += "<img src=\"" + image + "\">\r\n";
          writeFile(base / image, picture);
        }
        writeFile(base / (name + ".html"), page + "<!-- end -->\r\n</body></html>\r\n");
      }
    }
  }
}

} // namespace

int main() {
  ql::bench::ScratchDir scratch;
  ql::MainState state;
  state.baseDir = scratch.path() / "base";
  makeArchive(state);
  // An empty baseline names no published article, so the whole archive is there to be published in
  // each round.
  writeFile(scratch.path() / "baseline.txt", "");
  const ql::publish::PublishedBaseline baseline =
      ql::publish::ReadPublishedBaseline(scratch.path() / "baseline.txt");
  const fs::path site = scratch.path() / "site";
  const fs::path copy = scratch.path() / "copy";
  // cp -r makes `copy` a copy of base only while that folder does not exist; otherwise it would
  // put base inside it. The loop therefore removes it before each round.
  const std::string cp = "cp -r '" + state.baseDir.string() + "' '" + copy.string() + "'";
  ql::SilentUi ui;
  struct : ql::PublishView {
    void progress(int, int) override {}
    void buttonCaption(const std::string&) override {}
  } view;

  std::vector<double> publishMs;
  std::vector<double> copyMs;
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    fs::remove_all(site);
    fs::create_directories(site / "new/new");
    fs::remove_all(copy);
    ::sync();
    // The sync before each timed part writes out what earlier steps left pending, so the disk work
    // of one is not charged to the other.
    publishMs.push_back(ql::bench::MillisecondsOf([&] {
      ql::PublishNewArticles(state, ui, view, {site, &baseline, false});
    }));
    ::sync();
    copyMs.push_back(ql::bench::MillisecondsOf([&] {
      if (std::system(cp.c_str()) != 0)
        std::fprintf(stderr, "cp -r failed\n");
    }));
    // The ratio is taken within a round, where both times saw much the same load: 300 ms over 200
    // ms gives 1.50. The median of these may differ from the ratio of the two medians printed
    // above it.
    ratios.push_back(publishMs.back() / copyMs.back());
  }
  std::printf("publish %d articles with %d pictures each: %.1f ms (median of %d)\n", kArticles,
              kPictures, ql::bench::Median(publishMs), kRounds);
  std::printf("cp -r of the same archive: %.1f ms\n", ql::bench::Median(copyMs));
  std::printf("ratio publish / cp -r: %.2f (median of the rounds' ratios)\n",
              ql::bench::Median(ratios));
  return 0;
}
