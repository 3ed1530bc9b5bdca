// The engine's one call upward: asking the program to close, after an engine
// error and for the front end's quit item. The display fills it while it
// runs (it marks the application inactive and posts the close message to the
// main window) and hands it back when it closes.
#pragma once

struct engine_hooks {
  void (*post_close)() = nullptr;
};

// Installs the operations; a null member is the engine's default, which does
// nothing.
void engine_set_hooks(const engine_hooks& hooks);
// The installed operations; every member is set.
const engine_hooks& engine_hook();
