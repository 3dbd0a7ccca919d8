// The span plan of a run table against the span walk it stands for: the same calls, in the
// same order with the same arguments, for random host tables (runs out of order,
// overlapping, of length 0 or less, a colour table shorter than the runs ask for) and
// placements that hold the picture or cut it at every border; a host's write into its
// table between two blits is seen; and the table fingerprint, by the instruction and by
// the portable CRC, with the CRC32C check value.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "blit/marked_spans.h"
#include "blit/span_plan.h"
#include "core/table_fingerprint.h"

namespace {

using namespace zoruvu;

// One call of the walk: (x, y, first, n, span?, readable, mask words).
using Call = std::tuple<int64_t, int64_t, uint64_t, int, bool, uint64_t, std::vector<uint64_t>>;

template <class Walk>
std::vector<Call> calls_of(Walk&& walk) {
  std::vector<Call> calls;
  walk([&](int64_t x, int64_t y, uint64_t first, int n) { calls.emplace_back(x, y, first, n, false, 0, std::vector<uint64_t>{}); },
       [&](int64_t x, int64_t y, uint64_t first, int n, const SpanMask& mask, uint64_t readable) {
         calls.emplace_back(x, y, first, n, true, readable,
                            std::vector<uint64_t>(mask.words, mask.words + n / 64 + 1));
       });
  return calls;
}

std::vector<Call> walked(const tag_vek_Picture& p, const Placement& at) {
  return calls_of([&](auto&& draw, auto&& span) {
    walk_marked_spans(p.Lines, p.LineCount, at, p.PixelCount, draw, span);
  });
}

std::vector<Call> planned(const tag_vek_Picture& p, const Placement& at) {
  return calls_of([&](auto&& draw, auto&& span) { walk_picture_runs(true, p, at, draw, span); });
}

// A fragmented sprite's table of `rows` rows in columns 6 to 189, with single-pixel holes and
// now and then what only a host writes.
std::vector<LineRun> random_runs(std::mt19937& random, int rows, bool host, uint32_t* pixels) {
  std::vector<LineRun> runs;
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  *pixels = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 6 + below(4); x < 150;) {
      int length = std::min(1 + below(below(6) == 0 ? 60 : 5), 190 - x);
      int at = x;
      if (host && below(40) == 0) at = x - 1 - below(6);  // out of order, overlapping
      if (host && below(60) == 0) length = -below(3);      // nothing, or a negative length
      runs.push_back(LineRun{at, y, length});
      if (length > 0) *pixels += static_cast<uint32_t>(length);
      x = std::max(x, at + length) + 1 + below(3);
    }
  }
  if (host) *pixels -= static_cast<uint32_t>(below(static_cast<int>(*pixels / 4) + 1));
  return runs;
}

class SpanPlanTest : public ::testing::Test {
 protected:
  void TearDown() override {
    picture_.Lines = nullptr;  // the vector's, not the library heap's
    force_span_walk(false);
  }
  void use(std::vector<LineRun>& runs, uint32_t pixels) {
    picture_.Lines = runs.data();
    picture_.LineCount = static_cast<uint32_t>(runs.size());
    picture_.PixelCount = pixels;
  }
  tag_vek_Picture picture_;
};

TEST_F(SpanPlanTest, PlansMakeTheWalksCalls) {
  std::mt19937 random(0x5A11);
  int plans_used = 0, walks = 0;
  for (int round = 0; round < 300; ++round) {
    uint32_t pixels = 0;
    std::vector<LineRun> runs = random_runs(random, 3 + static_cast<int>(random() % 40), round % 2 == 1, &pixels);
    use(runs, pixels);
    for (int place = 0; place < 6; ++place) {
      // Destinations that hold the picture and ones it hangs over by a column or a row.
      const int32_t dx = static_cast<int32_t>(random() % 16) - 8;
      const int32_t dy = static_cast<int32_t>(random() % 12) - 2;
      const int32_t width = 190 + static_cast<int32_t>(random() % 30);
      const int32_t height = 40 + static_cast<int32_t>(random() % 20);
      Placement at = whole_picture_placement(dx, dy, width, height);
      if (place == 5) {
        const int32_t left = static_cast<int32_t>(random() % 10);
        const RECT window{left, 0, left + 150 + static_cast<int32_t>(random() % 60), 80};
        at = window_placement(window, dx, dy, width, height);
      }
      {
        const SpanPlanHold hold;
        (span_plan_for(hold, picture_, at) ? plans_used : walks) += 1;
      }
      ASSERT_EQ(planned(picture_, at), walked(picture_, at))
          << "round " << round << " place " << place << " at " << dx << "," << dy << " on "
          << width << "x" << height;
    }
  }
  EXPECT_GT(plans_used, 100) << "the plans were tried";
  EXPECT_GT(walks, 100) << "and so was the walk";
}

// A host writes into its table between two blits, keeping the pointer and the run count:
// the next blit draws the table as it is now.
TEST_F(SpanPlanTest, AHostsWriteIntoItsTableIsSeen) {
  std::mt19937 random(7);
  uint32_t pixels = 0;
  std::vector<LineRun> runs = random_runs(random, 30, false, &pixels);
  use(runs, pixels);
  const Placement at = whole_picture_placement(3, 2, 640, 480);
  {
    const SpanPlanHold hold;
    const SpanPlan* first = span_plan_for(hold, picture_, at);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(span_plan_for(hold, picture_, at), first) << "an unchanged table keeps its plan";
  }
  struct Write {
    const char* name;
    void (*write)(std::vector<LineRun>&, uint32_t*);
  } writes[] = {
      {"a run made longer", [](std::vector<LineRun>& r, uint32_t*) { r[r.size() / 2].Length += 1; }},
      {"a run moved", [](std::vector<LineRun>& r, uint32_t*) { r[17].X -= 1; }},
      {"two runs swapped", [](std::vector<LineRun>& r, uint32_t*) { std::swap(r[40], r[41]); }},
      {"the last run's row", [](std::vector<LineRun>& r, uint32_t*) { r.back().Y += 1; }},
      {"fewer colour entries", [](std::vector<LineRun>&, uint32_t* p) { *p -= 5; }},
  };
  for (const Write& w : writes) {
    const auto before = planned(picture_, at);
    w.write(runs, &pixels);
    use(runs, pixels);
    const auto after = planned(picture_, at);
    EXPECT_NE(after, before) << w.name << ": the write changes what is drawn";
    EXPECT_EQ(after, walked(picture_, at)) << w.name;
  }
}

// A call that the plan's extent says is cut takes the walk without checking the table, so
// a host that moves its runs in place and then draws where the old runs were cut sees its
// new runs drawn; the next call that cuts nothing remakes the plan from them.
TEST_F(SpanPlanTest, ARewrittenTableIsDrawnAsItIsAtEveryPlacement) {
  std::mt19937 random(11);
  uint32_t pixels = 0;
  std::vector<LineRun> runs = random_runs(random, 30, false, &pixels);
  use(runs, pixels);
  const Placement whole = whole_picture_placement(3, 2, 640, 480);
  {
    const SpanPlanHold hold;
    ASSERT_NE(span_plan_for(hold, picture_, whole), nullptr);
  }
  // Every run one column left: at dx -5 the old runs (from column 6) were whole, the new
  // ones (from column 5) are cut.
  for (LineRun& r : runs) r.X -= 1;
  const Placement cut_now = whole_picture_placement(-5, 2, 640, 480);
  EXPECT_EQ(planned(picture_, cut_now), walked(picture_, cut_now));
  // And back, two columns right: at dx -6 the plan's runs are cut, the table's are not.
  for (LineRun& r : runs) r.X += 2;
  const Placement whole_now = whole_picture_placement(-6, 2, 640, 480);
  EXPECT_EQ(planned(picture_, whole_now), walked(picture_, whole_now));
  EXPECT_EQ(planned(picture_, whole), walked(picture_, whole));
  {
    const SpanPlanHold hold;
    EXPECT_NE(span_plan_for(hold, picture_, whole), nullptr) << "the plan was remade";
  }
}

// The instruction's and the folding's fingerprints against the portable CRC's, for every
// length the folding treats differently (under 256 bytes, each step of 256, 64 and 16 bytes,
// the bytes after the last block).
TEST(TableFingerprint, TheInstructionAndTheFoldingGiveThePortableCrc) {
  const char check[] = "123456789";
  EXPECT_EQ(crc32c_portable(check, 9), 0xE3069283u) << "the CRC32C check value";
  std::mt19937 random(32);
  std::vector<unsigned char> bytes(1000);
  for (auto& b : bytes) b = static_cast<unsigned char>(random());
  std::vector<unsigned char> big(40000);
  for (auto& b : big) b = static_cast<unsigned char>(random());
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 1100; ++n) lengths.push_back(n);
  for (size_t n : {3 * 256u, 3 * 256u + 47, 3 * 4096u + 5, 39990u}) lengths.push_back(n);
  for (size_t n : lengths) {
    for (size_t offset : {0u, 1u, 5u}) {
      const unsigned char* at = big.data() + offset;
      const TableFingerprint a = table_fingerprint_portable(at, n);
      ASSERT_EQ(table_fingerprint_sse42(at, n), a) << n << " bytes at " << offset;
      if (processor_has_folding_crc()) ASSERT_EQ(table_fingerprint_avx512(at, n), a) << n << " bytes at " << offset;
      ASSERT_EQ(table_fingerprint(at, n), a) << n << " bytes at " << offset;
    }
  }
  // One bit anywhere changes it.
  const TableFingerprint whole = table_fingerprint(bytes.data(), bytes.size());
  for (size_t i = 0; i < bytes.size(); i += 37) {
    bytes[i] ^= 0x10;
    EXPECT_NE(table_fingerprint(bytes.data(), bytes.size()), whole) << "byte " << i;
    bytes[i] ^= 0x10;
  }
}

}  // namespace
