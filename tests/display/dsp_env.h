// The display started the way the program starts it, on the headless
// backend, in a scratch directory with the core modules and the file layer
// running. Each test gets a fresh display state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core_hooks.h"
#include "core/ko_io.h"
#include "display/display_state.h"
#include "display/image/image_hooks.h"
#include "display/image/image_state.h"
#include "display/internal/dsp_state.h"
#include "display/ko_dsp.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "tests/support/core_env.h"
#include "tests/support/display_hook_recorder.h"
#include "tests/support/temp_dir.h"

inline plat::lresult test_window_proc(plat::window_handle w, uint32_t m, plat::wparam wp, plat::lparam lp) {
  return ko_dsp_wndproc(w, m, wp, lp);
}

// Members are built in order, so the scratch directory and the core run before the constructor
// body, and they are torn down after the destructor body. io, start_record and app hold pointers
// to other members, so an environment must stay where it was built and not be copied.
struct dsp_env {
  temp_dir dir;
  core_env core;
  char settings_name[55] = "SETUP.INI";
  KO_IO_SETUP io{0, nullptr, settings_name};
  char class_name[30] = "KoFlipper";
  char title[30] = "Pinball";
  KO_VIDEO_PRESET presets[5] = {{320, 200, 1}, {640, 480, 2}, {800, 600, 0}, {1024, 768, 0}, {0, 0, 0}};
  // The literal is split because a hex escape takes all the hex digits that follow, and the "a" of
  // "ais" is one; the "o" after \xF1 is not.
  KO_LANGUAGE languages[4] = {
      {"English", "eng", 1}, {"Fran\xE7" "ais", "fre", 2}, {"Espa\xF1ol", "spa", 3}, {nullptr, nullptr, 0}};
  int32_t language = 1, active = 0, ready = 0, fullscreen = 0, lowres = 0, hires = 0;
  int language_reloads = 0;
  KO_APP app{};
  KO_MODE mode_export{};
  PCX_BITMAP screen_export{};
  KO_DSP_START start_record{0, &mode_export, &screen_export, nullptr, 1, 1};
  // Set by close() so that the destructor does not close the display a second time.
  bool closed = false;

  // The language callback takes no arguments, so it finds its environment here; that allows one
  // environment at a time.
  static inline dsp_env* current = nullptr;
  static void reload_language() { ++current->language_reloads; }

  dsp_env() {
    current = this;
    plat::headless::reset();
    plat::set_resources(ko_resources());
    // Resets state left by an earlier test before the recorder is installed and the file layer
    // starts, so the reset cannot undo either.
    reset_state();
    install_display_hook_recorder();
    ko_io_init(&io);
    app.class_name = class_name;
    app.title = title;
    app.menu_name = app.name3 = app.icon_name = "KOFLIPPA";
    app.presets = presets;
    app.window_x = app.window_y = -1;
    app.base_width = app.min_width = 320;
    app.base_height = app.min_height = 200;
    app.multi_language = 1;
    app.language = &language;
    app.languages = languages;
    app.language_callback = reload_language;
    app.display_menu_pos = 1;
    app.resolution_menu_pos = 7;
    app.all_modes_first_pos = 2;
    app.active = &active;
    app.display_ready = &ready;
    app.fullscreen = &fullscreen;
    app.lowres_on = &lowres;
    app.hires_on = &hires;
    app.show_command = plat::SW_SHOW;
    app.window_proc = test_window_proc;
  }

  ~dsp_env() {
    // Closes for tests that did not do it themselves, and skips it when dsp_app is not set. The
    // file layer stops after this, while the core is still running.
    if (!closed && dsp.dsp_app) close();
    if (win.main_window) plat::destroy_window(win.main_window);
    ko_io_deinit();
    reset_state();
    plat::headless::reset();
    current = nullptr;
  }

  void close() {
    closed = true;
    ko_dsp_close();
  }

  // The display's and the image library's state back to their start, and
  // the core's box back to its own.
  static void reset_state() {
    display_reset_state();
    // Freed before the image state is reset, while that state can still refer to the buffer.
    ko_img_free_own_line_buffer();
    image_reset_state();
    core_set_hooks({});
  }

  // Uses the same name as settings_name, which the file layer was given.
  static void settings(const std::string& text) { temp_dir::write("SETUP.INI", text); }
  static std::string settings_text() { return temp_dir::read("SETUP.INI"); }

  int32_t init() { return ko_dsp_init(&app); }
  int32_t start() { return ko_dsp_start(&start_record); }
  // A failed init() ends it here, and start() is not called.
  bool init_and_start() { return init() == 1 && start() == 1; }

  static std::string mode_text(int16_t i) {
    // A negative index means no mode; others give text such as 640x480x16. The upper end is not
    // checked, so the index must lie within video_modes.
    if (i < 0) return "none";
    const KO_MODE& m = dsp_screen.video_modes[i];
    return std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bits_per_pixel);
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (auto& b : plat::headless::boxes()) out.push_back(b.text);
    return out;
  }
  // Takes every queued message and reports whether one was msg for the main window.
  static int drain(uint32_t msg, bool dispatch = false) {
    int n = 0;
    plat::message m;
    // Messages for other windows are removed too, though not counted, so a later drain() will not
    // see them.
    while (plat::peek_message(m, plat::PM_REMOVE)) {
      if (m.msg == msg && m.window == win.main_window) ++n;
      // WM_CLOSE is taken off the queue but not dispatched, so draining does not set off the
      // window's closing.
      if (dispatch && m.msg != plat::WM_CLOSE) plat::dispatch_message(m);
    }
    return n;
  }
};
