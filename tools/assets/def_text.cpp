/*
 * Turns each call into one line of definition text and appends it to the same string, so lines
 * stand in the order of the calls. The methods format their arguments and pass the result to raw,
 * which adds the line end and returns the builder for chaining. Names and numbers are written as
 * given, with no check of ranges or of commas inside a name.
 */
#include "tools/assets/def_text.h"

namespace assets {

namespace {

// Shared by tile and sprite animations, which differ in the first character alone. Kind '>' with
// name W, frames A for 5 and B for 7, and ping-pong gives ">*W=A,5,B,7". Without frames the line
// ends at the equals sign.
std::string animation(char kind, const std::string& name,
                      const std::vector<def_text::frame>& frames, bool ping_pong) {
  std::string s(1, kind);
  if (ping_pong) s += '*';
  s += name + "=";
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i) s += ',';
    s += frames[i].name + "," + std::to_string(frames[i].delay);
  }
  return s;
}

}  // namespace

// The line must come without its own line end, or a blank line follows it.
def_text& def_text::raw(const std::string& line) {
  text += line + "\r\n";
  return *this;
}

def_text& def_text::setting(char letter, int32_t value) {
  // The string has to come first: adding a char to a bare literal would move a pointer instead of
  // joining text. Letter 'a' with 30 gives "@a30".
  return raw(std::string("@") + letter + std::to_string(value));
}

def_text& def_text::background(const std::string& file, int32_t hscale, int32_t vscale) {
  return raw("@j " + file + "," + std::to_string(hscale) + "," + std::to_string(vscale));
}

def_text& def_text::floor(const std::string& name, const std::string& file) {
  return raw("#" + name + "=" + file);
}

def_text& def_text::wall(const std::string& name, const std::string& file) {
  return raw("$" + name + "=" + file);
}

def_text& def_text::sprite_bitmap(const std::string& name, const std::string& file) {
  return raw("^" + name + "=" + file);
}

def_text& def_text::tile_animation(const std::string& name, const std::vector<frame>& frames,
                                   bool ping_pong) {
  return raw(animation('>', name, frames, ping_pong));
}

def_text& def_text::sprite_animation(const std::string& name, const std::vector<frame>& frames,
                                     bool ping_pong) {
  return raw(animation('<', name, frames, ping_pong));
}

def_text& def_text::picture_series(const std::string& name, const std::string& file,
                                   int32_t count, int32_t delay, bool ping_pong) {
  return raw(std::string("]") + (ping_pong ? "*" : "") + name + "=" + file + "," +
             std::to_string(count) + "," + std::to_string(delay));
}

// Four of the six faces are sides, and their order is low x, high z, high x, low z, not paired by
// axis. All are strings, so a swapped pair compiles without notice.
def_text& def_text::tile(int32_t number, const std::string& up, const std::string& down,
                         const std::string& low_x, const std::string& high_z,
                         const std::string& high_x, const std::string& low_z) {
  return raw("%" + std::to_string(number) + "=" + up + "," + down + "," + low_x + "," + high_z +
             "," + high_x + "," + low_z);
}

def_text& def_text::sprite(int32_t number, const std::string& bitmap, int32_t height,
                           int32_t width, int32_t mode, const std::vector<int32_t>& values) {
  std::string s = "&" + std::to_string(number) + "=" + bitmap + "," + std::to_string(height) +
                  "," + std::to_string(width) + "," + std::to_string(mode);
  // The line has eight values whatever was passed: missing ones become 0 and those past the eighth
  // are dropped. Bitmap BALL with 6, 6, 0 and no values gives "BALL,6,6,0" and eight more zeros.
  for (size_t k = 0; k < 8; ++k) s += "," + std::to_string(k < values.size() ? values[k] : 0);
  return raw(s);
}

def_text& def_text::moving_cell(int32_t row, int32_t column, int32_t tile, int32_t up,
                                int32_t down, int32_t mode, const std::vector<keyframe>& keyframes) {
  std::string s = "*" + std::to_string(row) + "," + std::to_string(column) + "=" +
                  std::to_string(tile) + "," + std::to_string(up) + "," + std::to_string(down) +
                  "," + std::to_string(mode);
  // Each keyframe brings its own leading comma because the mode stands before it; with no
  // keyframes the line ends at the mode.
  for (const keyframe& k : keyframes) {
    s += "," + std::to_string(k.altitude) + "," + std::to_string(k.speed) + "," +
         std::to_string(k.delay);
  }
  return raw(s);
}

def_text& def_text::animated_object(int32_t sprite, const std::vector<waypoint>& waypoints) {
  std::string s = "+" + std::to_string(sprite) + "=";
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const waypoint& w = waypoints[i];
    // Here the first group follows the equals sign directly, so the comma goes between waypoints
    // alone.
    if (i) s += ',';
    s += std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.z) + "," +
         std::to_string(w.speed) + "," + std::to_string(w.delay);
  }
  return raw(s);
}

}  // namespace assets
