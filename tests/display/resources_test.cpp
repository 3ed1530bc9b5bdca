/*
 * Checks the resource tables built into the program: the menu bars, the string lookup, the about
 * box and the icon. A menu tree is flattened to text by a recursive walk, so that one string
 * comparison covers order, nesting, ids and captions. The same text with the captions cut off
 * shows whether the translations share one structure. The tests only read the tables and need no
 * started display.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Finds the menu by Windows language id and name, and returns a pointer into the table, which the
// caller must not free. An id without a menu gives null, so callers assert before use.
const plat::menu_template* menu_for(uint16_t language) {
  uint32_t n = 0;
  const plat::menu_template* m = ko_res_menus(&n);
  for (uint32_t i = 0; i < n; ++i)
    if (m[i].language == language && std::strcmp(m[i].name, "KOFLIPPA") == 0) return &m[i];
  return nullptr;
}

// The layout as one line per item: level, id (popups and separators: P, -), text.
std::string outline(const plat::menu_template_item* items, uint32_t n, int level) {
  std::string out;
  for (uint32_t i = 0; i < n; ++i) {
    const auto& it = items[i];
    out += std::to_string(level) + " ";
    // A popup is tested first because its children have to be walked, one level deeper, right
    // after its own line.
    if (it.flags & plat::MF_POPUP) out += "P ";
    else if (it.flags & plat::MF_SEPARATOR) out += "- ";
    else out += std::to_string(it.id) + " ";
    // A missing text counts as empty, so a separator's line ends in a space after the dash.
    out += (it.text ? it.text : "") + std::string("\n");
    if (it.flags & plat::MF_POPUP) out += outline(it.items, it.item_count, level + 1);
  }
  return out;
}

TEST(Resources, EnglishMenuBarLayout) {
  const auto* m = menu_for(0x409);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(outline(m->items, m->item_count, 0),
            "0 P &Game\n1 P &Language\n2 59999 Available Languages\n1 40004 &Back to Game\n1 - \n"
            "1 40005 E&xit\tAlt+F4\n0 P &Display\n1 50001 &Low-res Fullscreen\n1 50002 &High-res Fullscreen\n"
            "1 - \n1 50003 &Fullscreen\tF4\n1 50004 256 &Colors (Faster)\n1 50005 Default &Size\n1 - \n"
            "1 P Change &Resolution\n2 59999 Available Modes\n0 P &Sound\n1 51001 Digital &Music\tF2\n"
            "1 51002 Sound &Effects\tF3\n1 - \n1 P Music &Quality\n2 51003 &Low (faster)\n2 51004 &Medium\n"
            "2 51005 &High (slower)\n0 P &Help\n1 41001 &Help Topics\tF1\n1 - \n1 41002 &About\n");
}

// Same layout and ids in every language; only the texts differ.
std::string shape(const plat::menu_template* m) {
  std::string out, full = outline(m->items, m->item_count, 0);
  size_t pos = 0;
  while (pos < full.size()) {
    size_t end = full.find('\n', pos);
    std::string line = full.substr(pos, end - pos);
    // Cuts at the second space, which outline writes after the id: "1 40004 &Back to Game" becomes
    // "1 40004". Captions may contain spaces, since only the first two count.
    out += line.substr(0, line.find(' ', line.find(' ') + 1)) + "\n";
    pos = end + 1;
  }
  return out;
}

TEST(Resources, FrenchAndSpanishShareTheLayoutInWindows1252) {
  const auto *en = menu_for(0x409), *fr = menu_for(0x40C), *es = menu_for(0x40A);
  ASSERT_TRUE(en && fr && es);
  EXPECT_EQ(shape(fr), shape(en));
  EXPECT_EQ(shape(es), shape(en));
  // The positions the display relies on: language submenu 0 of popup 0,
  // resolution submenu 7 of popup 1.
  for (const auto* m : {en, fr, es}) {
    // The display reaches these popups by position, so an item inserted before one of them would
    // break it even if every id stayed the same.
    EXPECT_TRUE(m->items[0].items[0].flags & plat::MF_POPUP);
    EXPECT_TRUE(m->items[1].items[7].flags & plat::MF_POPUP);
  }
  // The literal is split because a hex escape takes in every hex digit that follows, and the c of
  // "cran" is one. The byte E9 is the accented e in Windows-1252.
  EXPECT_STREQ(fr->items[1].items[0].text, "Plein \xE9" "cran &basse res.");
  EXPECT_STREQ(fr->items[1].items[7].text, "Changer la &R\xE9" "solution");
  EXPECT_STREQ(fr->items[2].items[0].text, "&Musique num\xE9rique\tF2");
  EXPECT_STREQ(fr->items[2].items[3].text, "&Qualit\xE9 de la musique");
  EXPECT_STREQ(es->items[1].items[5].text, "&Tama\xF1o original");
  EXPECT_STREQ(es->items[3].items[2].text, "&Sobre el juego");
}

TEST(Resources, StringAboutBoxAndIcon) {
  char buf[55];
  EXPECT_EQ(ko_res_load_string(101, buf, sizeof buf), 12);
  EXPECT_STREQ(buf, "TABLEPAK.DAT");
  EXPECT_EQ(ko_res_load_string(102, buf, sizeof buf), 0);
  char small[5];
  // The size includes the terminator: a buffer of 5 receives 4 characters, and the result counts
  // what was copied, not the full 12.
  EXPECT_EQ(ko_res_load_string(101, small, sizeof small), 4);
  EXPECT_STREQ(small, "TABL");

  const plat::resource_tables& t = ko_resources();
  ASSERT_EQ(t.dialog_count, 1u);
  EXPECT_STREQ(t.dialogs[0].name, "AboutBox");
  int statics = 0, ok = 0;
  for (uint32_t i = 0; i < t.dialogs[0].item_count; ++i) {
    const auto& it = t.dialogs[0].items[i];
    // These ids belong to the dialog's controls and have nothing to do with string 101 above.
    if (it.kind == plat::DLG_STATIC && it.id >= 101 && it.id <= 107) ++statics;
    if (it.kind == plat::DLG_BUTTON && it.id == plat::IDOK) ++ok;
    EXPECT_LE(it.x + it.width, t.dialogs[0].width);
    EXPECT_LE(it.y + it.height, t.dialogs[0].height);
  }
  EXPECT_EQ(statics, 7);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(t.icon_count, 1u);
  EXPECT_STREQ(t.icons[0].name, "KOFLIPPA");
  EXPECT_EQ(t.icons[0].pixels[0], 0u);                       // transparent corner
  // Pixels are stored in rows of 32, so this is row 16, column 16. The top byte is the opacity.
  EXPECT_EQ(t.icons[0].pixels[16 * 32 + 16] >> 24, 0xFFu);  // opaque middle
  EXPECT_EQ(t.menu_count, 3u);
}

}  // namespace
