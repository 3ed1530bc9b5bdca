// The program's resources as plain tables: the menu bar "KOFLIPPA" in
// English, French and Spanish, the "AboutBox" dialog, the "KOFLIPPA" icon and
// the string table. Texts are Windows-1252 bytes, as the data files hold them.
#pragma once

#include <cstdint>

#include "platform/plat.h"

// Every menu, dialog and icon, for plat::set_resources.
const plat::resource_tables& ko_resources();

// The menu bar's templates, one per language (0x409, 0x40C, 0x40A).
const plat::menu_template* ko_res_menus(uint32_t* count);
const plat::dialog_template* ko_res_dialogs(uint32_t* count);
const plat::icon_template* ko_res_icons(uint32_t* count);

// Copies string resource id into buffer (at most size - 1 bytes, terminated)
// and returns its length; 0 when there is no such string or no room.
int32_t ko_res_load_string(uint32_t id, char* buffer, int32_t size);

// String resource 101: the name of the resource archive.
constexpr uint32_t KO_RES_ARCHIVE_NAME = 101;
