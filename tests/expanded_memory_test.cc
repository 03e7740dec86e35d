/*
 * Checks a pool of memory pages that is handed out in blocks and reached by handle and offset. A
 * pool has to be started before it allocates; after that blocks are allocated, written, read and
 * freed. A failed call returns -1 or false and leaves its reason in last_error, which the tests
 * read straight after the call.
 */
#include "core/market/expanded_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace zeb {
namespace {

TEST(ExpandedMemoryTest, BlocksTakeWholePagesFromALimitedPool) {
  ExpandedMemory ems(3);
  ASSERT_TRUE(ems.start());
  // One page and two pages use up the pool of 3, so even a single byte is then refused.
  int a = ems.allocate(14760);              // one page
  int b = ems.allocate(kEmsPageBytes + 1);  // two pages
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(ems.pages_free(), 0);
  EXPECT_EQ(ems.allocate(1), -1);
  EXPECT_EQ(ems.last_error(), kEmsNoPages);
  ASSERT_TRUE(ems.free(b));
  EXPECT_EQ(ems.pages_free(), 2);
  // An exact multiple of the page size takes no extra page: the two pages just freed are enough.
  // The success also clears the earlier error.
  EXPECT_GE(ems.allocate(2 * kEmsPageBytes), 0);
  EXPECT_EQ(ems.last_error(), kEmsOk);
}

TEST(ExpandedMemoryTest, CopiesInAndOutAtAnOffset) {
  ExpandedMemory ems;
  ASSERT_TRUE(ems.start());
  int h = ems.allocate(100);
  std::array<uint8_t, 4> in = {1, 2, 3, 4}, out{};
  // The block was asked for with 100 bytes but owns its whole page, so the page's last four bytes
  // can be used.
  ASSERT_TRUE(ems.write(h, kEmsPageBytes - 4, in.data(), in.size()));
  ASSERT_TRUE(ems.read(h, kEmsPageBytes - 4, out.data(), out.size()));
  EXPECT_EQ(in, out);
}

TEST(ExpandedMemoryTest, MisuseGivesTheDriversErrorCodes) {
  std::array<uint8_t, 8> buffer{};
  ExpandedMemory none(-1);
  EXPECT_FALSE(none.start());
  EXPECT_EQ(none.last_error(), kEmsNotStarted);
  EXPECT_EQ(none.allocate(10), -1);

  ExpandedMemory ems(4);
  EXPECT_EQ(ems.allocate(10), -1);  // before start-up
  EXPECT_EQ(ems.last_error(), kEmsNotStarted);
  ASSERT_TRUE(ems.start());
  int h = ems.allocate(10);
  // Eight bytes from kEmsPageBytes - 7 end one byte past the page. With size_t(-1) the sum of
  // offset and size wraps round to 7, so a plain test of that sum would let it through.
  const std::vector<std::tuple<int, size_t, uint8_t>> cases = {
      {h, kEmsPageBytes - 7, kEmsOutOfBlock},
      {h, size_t(-1), kEmsOutOfBlock},
      {h + 1, 0, kEmsBadHandle},
      {-1, 0, kEmsBadHandle},
  };
  for (auto [handle, offset, code] : cases) {
    SCOPED_TRACE(offset);
    EXPECT_FALSE(ems.write(handle, offset, buffer.data(), buffer.size()));
    EXPECT_EQ(ems.last_error(), code);
    EXPECT_FALSE(ems.read(handle, offset, buffer.data(), buffer.size()));
    EXPECT_EQ(ems.last_error(), code);
  }
  EXPECT_EQ(ems.allocate(0), -1);
  EXPECT_EQ(ems.last_error(), kEmsZeroPages);
  ASSERT_TRUE(ems.free(h));
  EXPECT_FALSE(ems.free(h));
  EXPECT_EQ(ems.last_error(), kEmsBadHandle);
}

TEST(ExpandedMemoryTest, EnvironmentValueSetsThePool) {
  // 0 is a pool without pages, while -1 means no pool at all. A negative number is not taken for
  // the latter: like other unusable text it gives the default.
  const std::vector<std::tuple<const char*, int>> cases = {
      {"20", 20},
      {" 10 ", 10},
      {"0", 0},
      {"none", -1},
      {"NONE", -1},
      {"", kEmsDefaultPages},
      {"x", kEmsDefaultPages},
      {"-3", kEmsDefaultPages},
  };
  for (auto [text, pages] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ExpandedMemory::pages_from_text(text), pages);
  }
}

}  // namespace
}  // namespace zeb
