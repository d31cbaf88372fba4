// Leaving the town for the menu from the pause panel that Escape opened, through the keys and
// taps a player gives: the first tap on «منو» is taken at once, however soon after Escape.

#include "town_fixture.h"

TEST_F(TownTest, TheFirstTapOnMenuSoonAfterEscapeFadesAndLoadsTheMenu) {
  for (double after : {0.1, 0.6, 1.5}) {
    SCOPED_TRACE(testing::Message() << "tapped " << after << " s after Escape");
    SaveAt(5);
    LoadTown();
    StepSeconds(1);
    Key("Escape");
    auto* panel = world->Find("UI/PausePanel");
    ASSERT_TRUE(panel->activeSelf()) << "Escape pauses";
    StepSeconds(after);
    // A click held for a tenth of a second, as a mouse gives it.
    Press("UI/PausePanel/MenuButton");
    StepSeconds(0.1);
    Release("UI/PausePanel/MenuButton");
    auto* black = Town()->blackScreen.get();
    ASSERT_TRUE(black->gameObject()->activeInHierarchy()) << "the fade starts with the first tap";
    StepSeconds(0.5);
    EXPECT_GT(black->color.a, 0.2f) << "and is seen over the pause panel at once";
    EXPECT_EQ(world->time.timeScale, 1) << "game time runs for the fade";
    StepSeconds(2);
    EXPECT_TRUE(world->IsSceneLoaded("Menu"));
    Restart();
  }
}
