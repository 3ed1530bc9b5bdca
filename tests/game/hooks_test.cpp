// The game's hook record: what a member left null does and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_hooks.h"
#include "tests/support/game_hook_recorder.h"

namespace {

// These tests replace the process-wide hook record and check that members left null get working
// defaults. Teardown installs the recorder again, because later tests read its log.
class GameHooks : public ::testing::Test {
 protected:
  void TearDown() override { install_game_hook_recorder(); }
};

TEST_F(GameHooks, NullMembersAnswerTheNeutralValue) {
  // Only one member is set; the calls below go through the members left null.
  game_set_hooks({.attract_active = [] { return 1; }});
  const game_hooks& h = game_hook();
  EXPECT_EQ(h.attract_active(), 1);
  EXPECT_EQ(h.sound_create("snd\\pop.wav"), nullptr);
  EXPECT_EQ(h.menu_shown(), 0);
  EXPECT_EQ(h.hiscores_insert(1000), 0);
  EXPECT_EQ(h.credit_count(), 0);
  EXPECT_EQ(std::string(h.credit_line(0)), "");
}

TEST_F(GameHooks, AnEmptyRecordPutsEveryDefaultBack) {
  install_game_hook_recorder();
  game_hook().music_play("music\\t.s3m");
  game_set_hooks({});
  game_hook().music_play("music\\u.s3m");
  game_hook().bindings_set();
  // Calls made after the empty record was set reach no recorder, so only the first one is logged.
  EXPECT_EQ(game_hook_log(), std::vector<std::string>{"music_play music\\t.s3m"});
}

}  // namespace
