// The game step on a table filled to every element limit with ten balls in
// play: ticks per second, and the mean and worst tick as a fraction of the
// 10 ms budget of one tick. Allocations during the ticks are counted too
// (there should be none).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "core/ko_core.h"
#include "core/ko_mem.h"
#include "game/ball.h"
#include "game/flipper.h"
#include "game/game_rules.h"
#include "game/game_tick.h"
#include "game/internal/elements.h"
#include "game/internal/nudge.h"
#include "game/table.h"
#include "platform/plat.h"
#include "tests/support/game_hook_recorder.h"
#include "tests/support/play_harness.h"
#include "tools/assets/fixture_table.h"

namespace {

// A level is generated in memory, written to a temporary folder and loaded through the ordinary
// table loader, after which the benchmark loop steps it one tick at a time. The table lives in the
// game's global state (table, rules, play, tilt), which bench_table sets up in its constructor and
// repairs after each step so that the load stays constant. This counter is shared with the
// replaced operator new below, and the benchmark reads it before and after its loop. The core must
// be started before the table is loaded and stopped only after it is unloaded.
std::atomic<long> allocations{0};

}  // namespace

// The default array form of new calls this one, so vectors and strings are counted as well as
// single objects. Direct malloc calls are not. Relaxed order is enough because the counter guards
// no other data.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operator new takes its blocks from malloc, so free is right.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double TICK_BUDGET_NS = 10e6;

// Joins the numbers with commas into a line value for the level file: the point count first, then
// x and y of each point. {2, 0, 5, 20, 5} gives "2,0,5,20,5", a line of two points.
std::string line(std::initializer_list<int> v) {
  std::string s;
  for (int n : v) {
    if (!s.empty()) s += ',';
    s += std::to_string(n);
  }
  return s;
}

// Every kind of element at its limit, spread over the table in a grid.
void full_table(assets::def_text& def, assets::map_description& map, level_text_file& l) {
  struct kind_fill {
    int first, count, kinds;
  };
  // Each entry holds the first object number, how many objects to place and how many different
  // numbers to cycle through. {20, 20, 10} places the numbers 20 to 29 twice each, while {230, 50,
  // 1} places 230 fifty times. The counts add up to 200.
  const kind_fill fills[] = {{10, 10, 10}, {20, 20, 10}, {30, 10, 10}, {40, 10, 10}, {50, 10, 10},
                             {70, 10, 10}, {150, 40, 40}, {190, 10, 10}, {200, 10, 10},
                             {210, 10, 10}, {220, 10, 10}, {230, 50, 1}};
  int slot = 0;
  for (const kind_fill& f : fills)
    for (int i = 0; i < f.count; ++i, ++slot) {
      // Twelve objects to a row. The last one, slot 199, falls in row 16, column 7, at x = 186 and
      // z = 318.
      double x = 25 + (slot % 12) * 23.0, z = 30 + (slot / 12) * 18.0;
      add_map_object(map, static_cast<int16_t>(f.first + i % f.kinds), x, 0, z);
    }
  def.sprite_animation("anim_ball", {{"BALL", 1}, {"BALL", 1}});
  def.sprite_animation("Right_Flipper", {{"SPR", 1}, {"SPR", 1}, {"SPR", 1}});
  def.sprite_animation("Left_Flipper", {{"SPR", 1}, {"SPR", 1}, {"SPR", 1}});
  def.sprite_animation("Anim_01", {{"SPR", 2}, {"SPR", 2}});
  auto numbered = [](const char* f, int n) {
    char s[32];
    std::snprintf(s, sizeof s, f, n);
    return std::string(s);
  };
  // Five points with the last equal to the first, which closes the outline of a 20 x 10 box.
  const std::string box = line({5, 0, 0, 20, 0, 20, 10, 0, 10, 0, 0});
  for (int n = 1; n <= 10; ++n) {
    def.sprite_animation(numbered("Pop_%02d", n), {{"SPR", 1}, {"SPR", 1}});
    def.sprite_animation(numbered("Bumper_%02d", n), {{"SPR", 1}, {"SPR", 1}});
    l.section(numbered("Drophole_%02d", n)).key("Radius", "4").key("Delay", 300).key("Dx", "0.3")
        .key("Dy", "-1").key("Points", 10).key("Snd", "hole.wav").key("LCD", "Hole");
    l.section(numbered("Pop_%02d", n)).key("Radius", "6").key("Strength", "0.6").key("Points", 5)
        .key("Snd", "pop.wav").key("LCD", "Pop");
    l.section(numbered("Rail_%02d", n)).key("Line_01", box);
    l.section(numbered("Bumper_%02d", n)).key("HotLine", 1).key("Dx", "0.5").key("Dy", "-1")
        .key("Points", 20).key("Snd", "bump.wav").key("Line_01", box);
    l.section(numbered("Barrier_%02d", n)).key("HitCount", 100000).key("Points", 1)
        .key("Line_01", line({2, 0, 5, 20, 5}));
    l.section(numbered("Spinner_%02d", n)).key("Points", 3).key("Line_01", line({2, 0, 5, 20, 5}))
        .key("LeftLine", line({2, 0, 0, 0, 10})).key("RightLine", line({2, 20, 0, 20, 10}));
    l.section(numbered("Teleporter_%02d", n)).key("Delay", 200).key("Msg", n).key("Points", 50);
  }
  for (int n = 1; n <= 40; ++n) {
    // The remainders mix the variants among the 40 targets: every fourth is GRAB and every third
    // RECEIVE. Msg stays within 1 to 20: target 19 gets 20 and target 20 gets 1.
    l.section(numbered("Target_%02d", n)).key("Type", n % 4 ? "SIMPLE" : "GRAB")
        .key("Direction", n % 3 ? "SEND" : "RECEIVE").key("AnimLoop", 1).key("Cycle", 1000000)
        .key("NoStates", 20).key("Delay", 200).key("Dx", "0").key("Dy", "1").key("HotRect", "2,2,16,6")
        .key("Msg", n % 20 + 1);
    // These keys go into the target section opened just above, so the loop must run before another
    // section is started.
    for (int s = 1; s <= 20; ++s)
      l.key(numbered("Points_%02d", s), 100).key(numbered("Msg_%02d", s), s)
          .key(numbered("Trigger_%02d", s), s).key(numbered("Snd_%02d", s), "t.wav");
    l.key("StateType", n % 2 ? "CYCLE" : "PINGPONG").key("Line_01", box);
  }
  // One line for each flipper frame. The count has to agree with NoFrames and with the three
  // sprites in each flipper animation.
  std::string flipper_lines[3] = {line({2, 0, 8, 20, 8}), line({2, 0, 6, 20, 4}), line({2, 0, 4, 20, 0})};
  for (const char* side : {"Right_Flipper", "Left_Flipper"}) {
    l.section(side).key("NoFrames", 3).key("Snd", "flip.wav");
    for (int f = 0; f < 3; ++f) l.key(numbered("Line_%02d", f + 1), flipper_lines[f]);
  }
  l.section("Anim_01").key("Loop", 1).key("Trigger", 3);
  l.section("Lights").key("NoLights", 50);
  for (int n = 1; n <= 50; ++n) {
    l.section(numbered("Light_%02d", n)).key("TileStart", n).key("TileOn", 1).key("NoStates", 4)
        .key("StateType", n % 2 ? "CYCLE" : "PINGPONG").key("NoTriggers", 20);
    for (int t = 1; t <= 20; ++t) l.key(numbered("Trigger_%02d", t), t);
  }
  l.section("Delays").key("NoDelays", 20);
  for (int n = 1; n <= 20; ++n) {
    l.section(numbered("Delay_%02d", n)).key("Count", 7).key("Msg", n).key("NoTriggers", 20);
    for (int t = 1; t <= 20; ++t) l.key(numbered("Trigger_%02d", t), t);
  }
  for (int c = 0; c < 40 * 30; ++c) map.cells[c].tile = static_cast<int16_t>(1 + c % 4);
}

// Gives the ball x from 20 to 289, z from 20 to 359 and a speed from -2.00 to 1.99 on each axis.
// It does not touch rules.balls_in_play, so the caller has to keep that count right.
void put_ball_somewhere(int i) {
  ball_slot& slot = table.balls[i];
  ball_body& b = slot.body;
  b.x = static_cast<float>(20 + plat::rand() % 270);
  b.z = static_cast<float>(20 + plat::rand() % 340);
  b.y = 1.0f;
  b.vx = static_cast<float>((plat::rand() % 400 - 200) * 0.01);
  b.vz = static_cast<float>((plat::rand() % 400 - 200) * 0.01);
  b.in_play = 1;
  b.moving = 1;
  slot.visible = 1;
}

// Owns the temporary folder, the running core and the loaded table for one benchmark run. It
// changes the working directory of the process, because the level files are written and opened by
// relative names.
struct bench_table {
  bench_table() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/kobench-XXXXXX";
    dir = mkdtemp(pattern);
    std::filesystem::current_path(dir);
    ko_core_start(&core_setup);
    game_set_hooks(game_quiet_hooks());
    assets::def_text def;
    assets::map_description map = empty_table_map();
    level_text_file l = standard_level("full");
    full_table(def, map, l);
    write_engine_files("full", def, map);
    write_level_file("full", l);
    table_load("level\\full.txt", 319, 199);
    // A fixed seed makes the starting positions the same in each run, so results can be compared.
    plat::srand(5);
    for (int i = 0; i < BALL_SLOTS; ++i) put_ball_somewhere(i);
    rules.balls_in_play = BALL_SLOTS;
  }
  ~bench_table() {
    // The reverse of the setup: the table goes while the core is still running, and the process
    // leaves the folder before it is deleted.
    table_unload();
    ko_core_stop();
    std::filesystem::current_path("/tmp");
    std::filesystem::remove_all(dir);
  }
  // One game step with both flipper keys held half of the time; a drained
  // ball comes back somewhere else so that ten stay in play.
  void tick(uint32_t n) {
    // The keys are down for 25 ticks and up for the next 25, so the flippers keep moving both
    // ways.
    const bool flip = n % 50 < 25;
    play_harness::set_slot(SLOT_LEFT_FLIPPERS, flip);
    play_harness::set_slot(SLOT_RIGHT_FLIPPERS, flip);
    harness.tick();
    for (int i = 0; i < BALL_SLOTS; ++i)
      if (!table.balls[i].body.in_play) {
        put_ball_somewhere(i);
        ++rules.balls_in_play;
      }
    // Cleared after every step so that a lost ball or a tilt does not carry over into the next one
    // and change what is measured.
    play.ball_lost_waiting = 0;
    tilt.tilted = 0;
  }
  std::string dir;
  KO_CORE_SETUP core_setup;
  play_harness harness{false};
};

void BM_game_tick_full_table(benchmark::State& state) {
  bench_table bench;
  // A table that loaded only in part would give flattering times, so the run is refused unless
  // these counts stand at their limits.
  if (!table.table_loaded || table.target_count != MAX_TARGETS || table.pop_count != MAX_POPS ||
      table.anim_count != MAX_ANIMS) {
    state.SkipWithError("the full table did not load");
    return;
  }
  uint32_t n = 0;
  double worst = 0, total = 0;
  // Taken after the table is built, so that the allocations of loading are left out.
  long allocs_before = allocations.load();
  int32_t mem_before = ko_mem_get_total();
  for (auto _ : state) {
    // Each tick is timed by itself because the worst one is wanted too. The time includes the key
    // changes and the replacing of drained balls in bench.tick.
    auto start = std::chrono::steady_clock::now();
    bench.tick(n++);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    total += ns;
    if (ns > worst) worst = ns;
  }
  // Read before the counters below take their own blocks.
  double allocs = static_cast<double>(allocations.load() - allocs_before);
  double heap_growth = ko_mem_get_total() - mem_before;
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  // A fraction, not a percentage: a mean tick of 500,000 ns gives 0.05.
  state.counters["mean_of_budget"] = total / n / TICK_BUDGET_NS;
  state.counters["worst_of_budget"] = worst / TICK_BUDGET_NS;
  state.counters["allocs_per_tick"] = allocs / n;
  state.counters["heap_growth"] = heap_growth;
  state.counters["score"] = rules.score;
}
// The fixed count keeps the worst tick comparable between runs, since a longer run has more
// chances of a slow one. 20,000 ticks of 10 ms stand for 200 seconds of play.
BENCHMARK(BM_game_tick_full_table)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
