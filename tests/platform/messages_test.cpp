/*
 * Checks windows and their message queue on the headless backend: posting, peeking, dispatching,
 * default handling, paint, quit, scripted input and window placement. The window procedure writes
 * what it receives to a global log and then passes it to the default handling, so a test can post
 * or send one message and read the whole chain that followed. The fixture resets the backend, the
 * log and the close switch before opening its window.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/plat.h"

namespace {

using namespace plat;

struct seen {
  window_handle window;
  uint32_t msg;
  wparam wp;
  lparam lp;
};
// Shared with the window procedure, which cannot reach the fixture. SetUp empties it.
std::vector<seen> log;
// When set, the procedure swallows WM_CLOSE.
bool keep_close = false;

lresult recording_proc(window_handle w, uint32_t msg, wparam wp, lparam lp) {
  // Recorded before the default handling runs, so messages sent from inside that handling appear
  // after the one that caused them.
  log.push_back({w, msg, wp, lp});
  // Without the default handling nothing destroys the window.
  if (msg == WM_CLOSE && keep_close) return 0;
  return def_window_proc(w, msg, wp, lp);
}

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    log.clear();
    keep_close = false;
    ASSERT_TRUE(register_class({"Main", recording_proc, CS_OWNDC, nullptr, nullptr}));
    window = create_window("Main", "Title", WS_OVERLAPPEDWINDOW, 10, 20, 330, 220);
    ASSERT_NE(window, nullptr);
  }
  // Dispatches every waiting message; returns how many.
  int pump() {
    int n = 0;
    message m;
    // Stops at WM_QUIT, which is taken off the queue but neither dispatched nor counted.
    while (peek_message(m, PM_REMOVE) && m.msg != WM_QUIT) {
      dispatch_message(m);
      ++n;
    }
    return n;
  }
  window_handle window = nullptr;
};

TEST_F(Messages, PeekTakesOneMessageAtATimeInPostOrder) {
  ASSERT_TRUE(post_message(window, WM_USER + 1, 11, 12));
  ASSERT_TRUE(post_message(window, WM_USER + 2, 21, 22));
  message m{};
  // PM_NOREMOVE leaves the message in place, so the next peek returns the same one.
  ASSERT_TRUE(peek_message(m, PM_NOREMOVE));
  EXPECT_EQ(m.msg, WM_USER + 1u);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_USER + 1u);
  EXPECT_EQ(m.wp, 11u);
  EXPECT_EQ(m.lp, 12);
  EXPECT_EQ(m.window, window);
  ASSERT_TRUE(peek_message(m, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(m.msg, WM_USER + 2u);
  EXPECT_FALSE(peek_message(m, PM_REMOVE));
}

TEST_F(Messages, DispatchCallsTheWindowsProcedure) {
  post_message(window, WM_KEYDOWN, VK_F4, 0);
  message m{};
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  dispatch_message(m);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].window, window);
  EXPECT_EQ(log[0].msg, WM_KEYDOWN);
  EXPECT_EQ(log[0].wp, VK_F4);
}

TEST_F(Messages, CloseDestroysTheWindowAndSendsDestroy) {
  post_message(window, WM_CLOSE, 0, 0);
  pump();
  // One message was posted but two are logged: the default handling of WM_CLOSE destroys the
  // window, which sends WM_DESTROY straight to the procedure.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].msg, WM_CLOSE);
  EXPECT_EQ(log[1].msg, WM_DESTROY);
  EXPECT_FALSE(is_window(window));
}

TEST_F(Messages, AProcedureThatKeepsCloseKeepsTheWindow) {
  keep_close = true;
  post_message(window, WM_CLOSE, 0, 0);
  pump();
  EXPECT_TRUE(is_window(window));
}

TEST_F(Messages, PostsToADestroyedWindowAreDropped) {
  post_message(window, WM_USER, 1, 0);  // queued before the window goes
  ASSERT_TRUE(destroy_window(window));
  // Drops the WM_DESTROY that the line above logged, so an empty log later means nothing was
  // delivered.
  log.clear();
  EXPECT_FALSE(post_message(window, WM_USER, 2, 0));
  // The message queued earlier went with its window.
  EXPECT_EQ(pump(), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(destroy_window(window));
}

TEST_F(Messages, QuitComesOnceTheQueueIsEmptyAndCarriesTheCode) {
  // Posted first but delivered last: quit is held back until the other messages are gone.
  post_quit(7);
  post_message(window, WM_USER, 0, 0);
  message m{};
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_USER);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_QUIT);
  EXPECT_EQ(m.wp, 7u);
  EXPECT_EQ(m.window, nullptr);
  // Quit is delivered once and does not stay pending.
  EXPECT_FALSE(peek_message(m, PM_REMOVE));
}

TEST_F(Messages, DestroyInTheProcedureEndsTheLoopThroughQuit) {
  // The usual pattern: WM_DESTROY posts the quit message.
  static window_handle other;
  // The lambda captures nothing, so it converts to the plain function pointer the class needs.
  register_class({"Quitting", [](window_handle w, uint32_t msg, wparam wp, lparam lp) -> lresult {
                    if (msg == WM_DESTROY) post_quit(0);
                    return def_window_proc(w, msg, wp, lp);
                  },
                  0, nullptr, nullptr});
  other = create_window("Quitting", "", 0, 0, 0, 10, 10);
  post_message(other, WM_CLOSE, 0, 0);
  message m{};
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  // This one dispatch runs the chain: close, destroy, WM_DESTROY, post_quit.
  dispatch_message(m);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_QUIT);
}

TEST_F(Messages, PaintComesAfterPostedMessagesUntilPainted) {
  show_window(window, SW_SHOW);
  post_message(window, WM_USER, 0, 0);
  message m{};
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  // The paint has been due since the window was shown, yet the posted message goes first.
  EXPECT_EQ(m.msg, WM_USER);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_PAINT);
  dispatch_message(m);  // def_window_proc marks it painted
  EXPECT_FALSE(peek_message(m, PM_REMOVE));
  redraw_window(window, RDW_INVALIDATE);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_PAINT);
  // Painting without a dispatch also clears the pending paint.
  begin_paint(window);
  end_paint(window);
  EXPECT_FALSE(peek_message(m, PM_REMOVE));
}

TEST_F(Messages, PostIsSafeFromOtherThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 500; ++i) post_message(window, WM_USER, 0, 0);
    });
  }
  // All posts must be queued before pump starts, as it stops at the first empty peek. Four threads
  // of 500 make 2000.
  for (auto& t : threads) t.join();
  EXPECT_EQ(pump(), 2000);
}

TEST_F(Messages, DefaultHandlingOfSystemKeysAndCommands) {
  struct {
    uint32_t msg;
    wparam wp;
    // An empty list means the default handling sends nothing further to the procedure.
    std::vector<uint32_t> then;  // messages the procedure sees after the first
  } cases[] = {
      {WM_SYSKEYDOWN, VK_F4, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}},
      {WM_SYSCOMMAND, SC_CLOSE, {WM_CLOSE, WM_DESTROY}},
      {WM_SYSCOMMAND, SC_MINIMIZE, {}},
      {WM_SYSCOMMAND, SC_SCREENSAVE, {}},
      {WM_KEYDOWN, VK_F4, {}},
  };
  for (const auto& c : cases) {
    // Run by hand to give each case a new window and an empty log, since some cases destroy
    // theirs.
    SetUp();
    send_message(window, c.msg, c.wp, 0);
    // The extra one is the sent message itself: Alt+F4 logs 1 + 3 = 4.
    ASSERT_EQ(log.size(), c.then.size() + 1) << c.msg << " " << c.wp;
    for (size_t i = 0; i < c.then.size(); ++i) EXPECT_EQ(log[i + 1].msg, c.then[i]) << c.msg << " " << i;
  }
}

TEST_F(Messages, MinimiseAndRestoreThroughSystemCommands) {
  show_window(window, SW_SHOW);
  def_window_proc(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(is_iconic(window));
  def_window_proc(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(is_iconic(window));
}

TEST_F(Messages, ScriptedMessagesArriveAtTheirTime) {
  uint32_t t0 = tick_ms();
  // Due at t0 + 100. After 99 ms it is still hidden, and one more millisecond releases it.
  headless::script_message(t0 + 100, window, WM_KEYDOWN, 'P', 0);
  message m{};
  EXPECT_FALSE(peek_message(m, PM_REMOVE));
  headless::advance(99);
  EXPECT_FALSE(peek_message(m, PM_REMOVE));
  headless::advance(1);
  ASSERT_TRUE(peek_message(m, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_KEYDOWN);
  EXPECT_EQ(m.wp, static_cast<wparam>('P'));
}

TEST_F(Messages, AsyncKeyStateFollowsTheScriptWithEitherSideForModifiers) {
  EXPECT_FALSE(async_key_down(VK_CONTROL));
  // One side is enough: right Control answers for VK_CONTROL and left Shift for VK_SHIFT.
  headless::set_key_down(VK_RCONTROL, true);
  headless::set_key_down(VK_LSHIFT, true);
  EXPECT_TRUE(async_key_down(VK_CONTROL));
  EXPECT_TRUE(async_key_down(VK_SHIFT));
  EXPECT_FALSE(async_key_down(VK_MENU));
}

TEST_F(Messages, SetWindowPosMovesAndSizesAndTellsTheProcedure) {
  ASSERT_TRUE(set_window_pos(window, nullptr, 50, 60, 400, 300, SWP_NOZORDER));
  rect r{};
  get_window_rect(window, r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  // Position plus size: 50 + 400 = 450, and below 60 + 300 = 360.
  EXPECT_EQ(r.right, 450);
  EXPECT_EQ(r.bottom, 360);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].msg, WM_MOVE);
  EXPECT_EQ(log[1].msg, WM_SIZE);
  // WM_SIZE packs the width into the low word and the height into the high word.
  EXPECT_EQ(low_word(static_cast<uintptr_t>(log[1].lp)), 400);
  EXPECT_EQ(high_word(static_cast<uintptr_t>(log[1].lp)), 300);
  log.clear();
  // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE, so neither WM_MOVE nor WM_SIZE
  // follows; the window is just shown and made topmost.
  set_window_pos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  EXPECT_TRUE(log.empty());
  headless::window_state s{};
  ASSERT_TRUE(headless::get_window_state(window, s));
  EXPECT_TRUE(s.topmost);
  EXPECT_TRUE(s.visible);
}

TEST_F(Messages, SingleInstanceAsksTheOtherCopyToComeForward) {
  EXPECT_TRUE(single_instance("Main"));
  headless::set_other_instance(true);
  EXPECT_FALSE(single_instance("Main"));
  // The refused call made the one request; the call that succeeded made none.
  EXPECT_EQ(headless::front_requests(), 1);
}

}  // namespace
