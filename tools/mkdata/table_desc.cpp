/*
 * Reads the text description of a table into a table_desc and later picks one variant's level text
 * out of it. table_desc_parse goes line by line through three states: ordinary lines, raw grid
 * rows counted down by grid_left, and level lines from the first one that starts with '[' to the
 * end. Ordinary lines it does not handle itself go to element, which relies on the small word
 * readers above it. table_level_text works on the level_lines the parser stored.
 */
#include "tools/mkdata/table_desc.h"

#include <cstdlib>
#include <sstream>

namespace mkdata {

namespace {

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool point(const std::string& w, table_point& p) {
  const size_t comma = w.find(',');
  if (comma == std::string::npos) return false;
  // strtod has to stop exactly at the comma for x and at the end of the word for z, so "12,30" is
  // read while "12a,30" and "12,30a" are refused.
  char* end = nullptr;
  p.x = std::strtod(w.c_str(), &end);
  if (end != w.c_str() + comma) return false;
  p.z = std::strtod(w.c_str() + comma + 1, &end);
  return *end == '\0';
}

bool number(const std::string& w, double& v) {
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  // An empty word leaves end on the terminator and would pass as 0, hence the extra test.
  return !w.empty() && *end == '\0';
}

// The words from `from` on that are points, up to the first that is not;
// `from` is left on that word. A line needs two points.
bool points(const std::vector<std::string>& w, size_t& from, table_polyline& out) {
  for (; from < w.size(); ++from) {
    table_point p;
    if (!point(w[from], p)) break;
    out.push_back(p);
  }
  return out.size() >= 2;
}

// Named numbers after the fixed words: "length 32 rest 30 ...".
bool named(const std::vector<std::string>& w, size_t from, std::map<std::string, double>& out) {
  // i steps over pairs; a name without a number after it fails the line. Unknown names are
  // accepted, and a repeated one keeps its last value.
  for (size_t i = from; i < w.size(); i += 2) {
    double v;
    if (i + 1 >= w.size() || !number(w[i + 1], v)) return false;
    out[w[i]] = v;
  }
  return true;
}

bool element(const std::vector<std::string>& w, table_element& e) {
  e.kind = w[0];
  if (w.size() < 2) return false;
  e.section = w[1];
  size_t i = 2;
  std::map<std::string, double> v;
  if (e.kind == "rail" || e.kind == "target") {
    if (e.kind == "target" && w.size() > 2 && !std::isdigit(static_cast<unsigned char>(w[2][0]))) e.style = w[i++];
    return points(w, i, e.line) && i == w.size();
  }
  if (e.kind == "bumper") {
    double hot;
    if (w.size() < 4 || w[2] != "hot" || !number(w[3], hot)) return false;
    e.hot = static_cast<int>(hot);
    i = 4;
    return points(w, i, e.line) && i == w.size();
  }
  if (e.kind == "pop" || e.kind == "drophole" || e.kind == "lamp") {
    if (w.size() < 4 || !number(w[2], e.at.x) || !number(w[3], e.at.z)) return false;
    if (e.kind == "lamp" && w.size() == 5) e.style = w[4];
    return w.size() == 4 || (e.kind == "lamp" && w.size() == 5);
  }
  if (e.kind == "teleporter") {
    return w.size() == 7 && number(w[2], e.at.x) && number(w[3], e.at.z) && w[4] == "exit" &&
           number(w[5], e.exit.x) && number(w[6], e.exit.z);
  }
  if (e.kind == "flipper") {
    if (w[1] != "left" && w[1] != "right") return false;
    e.section = w[1] == "left" ? "Left_Flipper" : "Right_Flipper";
    e.style = w[1];
    if (w.size() < 4 || !number(w[2], e.at.x) || !number(w[3], e.at.z) || !named(w, 4, v)) return false;
    // operator[] gives 0 for a name the line left out, so a missing length or frames fails the
    // test below, while a missing rest or up counts as 0 degrees.
    e.length = v["length"];
    e.rest = v["rest"];
    e.up = v["up"];
    e.frames = static_cast<int>(v["frames"]);
    return e.length > 0 && e.frames >= 1 && e.frames <= 15;
  }
  if (e.kind == "spinner") {
    // Each call to points stops on the keyword that ends its line; i has to stand there and is
    // moved past it before the next call.
    if (!points(w, i, e.line) || i >= w.size() || w[i] != "left") return false;
    ++i;
    if (!points(w, i, e.left) || i >= w.size() || w[i] != "right") return false;
    ++i;
    return points(w, i, e.right) && i == w.size();
  }
  return false;
}

}  // namespace

bool table_desc_parse(const std::string& text, table_desc& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  size_t grid_left = 0;
  bool in_level = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Grid rows are taken before the comment and section tests, because '#' and '[' may be cell
    // characters in them.
    if (grid_left) {
      if (static_cast<int>(line.size()) != out.columns) return fail("grid rows hold one character per column");
      out.grid.push_back(line);
      --grid_left;
      continue;
    }
    const std::string t = trim(line);
    if (!in_level && !t.empty() && t[0] == '[') in_level = true;
    if (in_level) {
      if (!t.empty() && t[0] != '#') out.level_lines.push_back(t);
      continue;
    }
    if (t.empty() || t[0] == '#') continue;
    const std::vector<std::string> w = words(t);
    double a, b, c;
    if (w[0] == "table" && w.size() == 3 && number(w[2], a)) {
      out.name = w[1];
      out.variants = static_cast<int>(a);
    } else if (w[0] == "world" && w.size() == 4 && number(w[1], a) && number(w[2], b) && number(w[3], c)) {
      out.columns = static_cast<int>(a);
      out.rows = static_cast<int>(b);
      out.cell = static_cast<int>(c);
    } else if (w[0] == "legend" && w.size() == 4 && w[1].size() == 1 && number(w[3], a)) {
      out.legend[w[1][0]] = {w[2], static_cast<int>(a)};
    } else if (w[0] == "grid" && w.size() == 1 && out.rows > 0) {
      // The row count comes from the world line, which has to stand above; with rows still 0 this
      // line falls through to element and fails.
      grid_left = static_cast<size_t>(out.rows);
    } else {
      table_element e;
      if (!element(w, e)) return fail("cannot read \"" + t + "\"");
      out.elements.push_back(e);
    }
  }
  if (grid_left) return fail("the grid ends early");
  if (out.name.empty() || out.grid.empty()) return fail("a table needs its name and its grid");
  // Checked after the whole text is read, so legend lines may also stand below the grid.
  for (const std::string& row : out.grid)
    for (char ch : row)
      if (!out.legend.count(ch)) return fail(std::string("grid character '") + ch + "' has no legend");
  return true;
}

std::vector<level_section> table_level_text(const table_desc& t, int variant) {
  std::vector<level_section> out;
  for (const std::string& line : t.level_lines) {
    if (line[0] == '[') {
      out.push_back({line.substr(1, line.find(']') - 1), {}});
      continue;
    }
    const size_t eq = line.find('=');
    if (out.empty() || eq == std::string::npos) continue;
    std::vector<std::string> choices;
    std::string rest = line.substr(eq + 1);
    for (size_t bar; (bar = rest.find('|')) != std::string::npos; rest = rest.substr(bar + 1))
      choices.push_back(trim(rest.substr(0, bar)));
    choices.push_back(trim(rest));
    // A variant beyond the last choice takes the last one: "a | b" gives a, b, b for variants 1 to
    // 3, and a value without bars serves all. variant must be at least 1.
    const std::string& value = choices[std::min<size_t>(choices.size(), size_t(variant)) - 1];
    if (value != "-") out.back().keys.push_back({trim(line.substr(0, eq)), value});
  }
  return out;
}

}  // namespace mkdata
