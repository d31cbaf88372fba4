// The patience bars read without colour: in both shops (Torvan, timed by MarketManager, and
// TorvanBoxes, where every box times itself) the bar carries no mark while green, "!" once it is
// yellow and "!!" once it is red, and its fill grows thinner at each step; a served customer's
// successor starts with a plain, full-height bar again.

#include "grocery/New_CustomerManager.h"
#include "grocery/PatienceMark.h"
#include "tests/shop/shop_fixture.h"

namespace {

const std::string kBar = "Canvas/CustomersPanel/Box0/Bar";

class PatienceMarkTest : public ShopTest {
 protected:
  std::string MarkText() { return Object(kBar + "/Mark/Text")->GetComponent<engine::Text>()->text; }
  float Thickness() { return Object(kBar + "/Fill")->GetComponent<engine::RectTransform>()->size.y; }
  engine::Color FillColour() { return Object(kBar + "/Fill")->GetComponent<engine::Graphic>()->color; }

  struct Case {
    double at;  // seconds since the customer came
    PatienceMark::Level colour;
    const char* mark;  // "" when no mark is shown
    float thickness;   // of the full height
  };
  void Play(const std::vector<Case>& cases) {
    const float full = Thickness();
    ASSERT_GT(full, 0);
    double now = 0;
    for (const auto& c : cases) {
      StepSeconds(c.at - now);
      now = c.at;
      EXPECT_EQ(PatienceMark::LevelOf(FillColour()), c.colour) << "at " << c.at << " s";
      EXPECT_EQ(Shown(kBar + "/Mark"), std::string(c.mark) != "") << "at " << c.at << " s";
      EXPECT_EQ(MarkText(), c.mark) << "at " << c.at << " s";
      EXPECT_FLOAT_EQ(Thickness(), full * c.thickness) << "at " << c.at << " s";
    }
  }
  using L = PatienceMark::Level;
};

}  // namespace

TEST_F(PatienceMarkTest, TheShopsBarsCarryAMarkAtYellowAndRedAndThinOut) {
  OpenShop();
  Market()->minTime = Market()->maxTime = 10;
  Market()->ReplaceItemAndCustomer(0);
  // The wait starts after one second; yellow below 6 s left, red below 10 / 2.6 s.
  Play({{0.5, L::Calm, "", 1}, {4.8, L::Calm, "", 1}, {5.3, L::Hurry, "!", 0.7f}, {7.0, L::Hurry, "!", 0.7f},
        {7.4, L::Late, "!!", 0.45f}, {10.5, L::Late, "!!", 0.45f}});
  TapItem(Wanted(0));
  Step(2);
  EXPECT_FALSE(Shown(kBar + "/Mark")) << "the next customer's bar is plain again";
  EXPECT_EQ(PatienceMark::LevelOf(FillColour()), L::Calm);
}

TEST_F(PatienceMarkTest, TheSelfTimedBoxesBarsCarryTheSameMarks) {
  OpenShop(true, "TorvanBoxes");
  auto* box = New_CustomerManager::Instance->boxes[0].get();
  box->minTime = box->maxTime = 10;
  box->OnStartSetCustomerTimer();
  // Yellow below 10 / 1.85 s left, red at 10 / 2.75 s left.
  Play({{0.5, L::Calm, "", 1}, {4.4, L::Calm, "", 1}, {4.8, L::Hurry, "!", 0.7f}, {6.2, L::Hurry, "!", 0.7f},
        {6.5, L::Late, "!!", 0.45f}, {9.5, L::Late, "!!", 0.45f}});
  Tap("Shelves/" + New_CustomerManager::Instance->selectedItems[0]->gameObject()->name());
  Step(2);
  EXPECT_FALSE(Shown(kBar + "/Mark")) << "the next customer's bar is plain again";
  EXPECT_EQ(PatienceMark::LevelOf(FillColour()), L::Calm);
}
