// The about box: the game's icon, seven lines of text (101 to 107, filled
// from the master text file when the dialog opens) and an OK button.
#include "resources/resources.h"

namespace {

using plat::DLG_BUTTON;
using plat::DLG_ICON;
using plat::DLG_STATIC;

constexpr plat::dialog_item_template about_items[] = {
    {DLG_ICON, -1, 12, 12, 32, 32, "KOFLIPPA"},
    {DLG_STATIC, 101, 56, 12, 260, 16, ""},   // title
    {DLG_STATIC, 102, 56, 30, 260, 16, ""},   // version
    {DLG_STATIC, 103, 12, 56, 304, 16, ""},   // licence
    {DLG_STATIC, 104, 12, 78, 304, 16, ""},   // copyright, first line
    {DLG_STATIC, 105, 12, 96, 304, 16, ""},   // copyright, second line
    {DLG_STATIC, 106, 12, 114, 304, 16, ""},  // rights reserved
    {DLG_STATIC, 107, 12, 140, 200, 16, ""},  // memory in use
    {DLG_BUTTON, plat::IDOK, 236, 136, 80, 24, "OK"},
};

const plat::dialog_template dialogs[] = {
    {"AboutBox", "About", 328, 172, about_items, sizeof about_items / sizeof about_items[0]},
};

}  // namespace

const plat::dialog_template* ko_res_dialogs(uint32_t* count) {
  *count = sizeof dialogs / sizeof dialogs[0];
  return dialogs;
}
