// A small pinball-like level written by code, for looking at the renderer and
// for measuring it: definition and map files, textures, sprites, a palette
// picture and the transparency tables, all below the current folder.
#pragma once

namespace fixture {

constexpr const char* DEFINITION = "level\\fixture.def";
constexpr const char* MAP = "level\\fixture.map";
constexpr const char* PALETTE = "data\\palette.pcx";
constexpr const char* TRANSP = "data\\transp.tab";

// Writes every file; false when one cannot be written.
bool write_level();

}  // namespace fixture
