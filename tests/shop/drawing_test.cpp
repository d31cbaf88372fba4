// The shop drawn only where it changed gives the same pixels as the shop drawn whole, frame by
// frame, through a busy shift: orders served, items flying, coins and patience bars moving.

#include "tests/drawn_both_ways.h"
#include "tests/shop/shop_fixture.h"

namespace {

TEST_F(ShopTest, AShiftDrawnOnlyWhereItChangedLooksAsDrawnWhole) {
  OpenShop();
  DrawnBothWays frames(KAVEL_ASSETS_OUT);
  ASSERT_TRUE(frames.ok());
  ASSERT_EQ(frames.Differences(*world), 0) << "the first frame";
  for (int i = 0; i < 90; ++i) {
    // Every 20th frame serves the first order's item, as a quick player would.
    if (i % 20 == 0 && Market() && !Market()->wantedItems.empty())
      Market()->OnClickItem(Market()->wantedItems.front().get());
    Step();
    ASSERT_EQ(frames.Differences(*world), 0) << "frame " << i;
  }
}

}  // namespace
