// The menu bar "KOFLIPPA": the same layout and command ids in three
// languages. The language submenu is item 0 of popup 0, the resolution
// submenu item 7 of popup 1; their single items (id 59999) are placeholders
// that the display replaces when it builds the menus.
#include "resources/resources.h"

namespace {

using plat::menu_template;
using plat::menu_template_item;
using plat::MF_POPUP;
using plat::MF_SEPARATOR;
using plat::MF_STRING;

// The reference parameter keeps the array type, so sizeof covers the whole array. A pointer would
// compile too but give a wrong count; pass real arrays only.
constexpr uint32_t count_of(const auto& items) { return sizeof items / sizeof items[0]; }
// Expands to two initialisers, the address of the submenu's first item and the number of items,
// and so fills the last two fields of an item or template at once.
#define ITEMS(a) a, count_of(a)
// A separator has no text and no id but still takes up a position: in the display popup the two of
// them are items 2 and 6, which puts the resolution submenu at 7.
#define SEPARATOR {nullptr, 0, MF_SEPARATOR, nullptr, 0}

// The texts of one language, in the order of the layout below.
struct menu_texts {
  // The language tables fill these fields by position, and all have the same type, so two swapped
  // texts still compile. In the texts, & marks the letter that Alt selects, and what follows \t is
  // only shown at the right; it does not create the shortcut.
  const char* game;
  const char* language;
  const char* available_languages;
  const char* back_to_game;
  const char* exit;
  const char* display;
  const char* lowres;
  const char* hires;
  const char* fullscreen;
  const char* colours256;
  const char* default_size;
  const char* change_resolution;
  const char* available_modes;
  const char* sound;
  const char* music;
  const char* effects;
  const char* music_quality;
  const char* low;
  const char* medium;
  const char* high;
  const char* help;
  const char* help_topics;
  const char* about;
};

// Windows-1252: \xE9 e acute, \xF1 n tilde. A hex escape is closed by
// splitting the literal, so that the following letter is not read as a digit.
constexpr menu_texts english = {
    "&Game", "&Language", "Available Languages", "&Back to Game", "E&xit\tAlt+F4",
    "&Display", "&Low-res Fullscreen", "&High-res Fullscreen", "&Fullscreen\tF4",
    "256 &Colors (Faster)", "Default &Size", "Change &Resolution", "Available Modes",
    "&Sound", "Digital &Music\tF2", "Sound &Effects\tF3", "Music &Quality",
    "&Low (faster)", "&Medium", "&High (slower)", "&Help", "&Help Topics\tF1", "&About"};

// In "\xE9" "cran" the split is needed because c is a hex digit: unsplit, the escape would read as
// \xE9c, too large for a char. Before r or a space, as in num\xE9rique, no split is needed.
constexpr menu_texts french = {
    "&Jeu", "&Langage", "Langages Disponibles", "&Retour au jeu", "&Quitter\tAlt+F4",
    "&Affichage", "Plein \xE9" "cran &basse res.", "Plein \xE9" "cran &haute res.", "&Plein \xE9" "cran\tF4",
    "256 &Couleurs (Plus rapide)", "&Taille standard", "Changer la &R\xE9" "solution", "Modes Disponibles",
    "&Son", "&Musique num\xE9rique\tF2", "&Effets sonores\tF3", "&Qualit\xE9 de la musique",
    "&Basse (Plus rapide)", "&Moyenne", "&Haute (Plus lent)", "&Aide", "&Sommaire de l'aide\tF1", "&A propos"};

constexpr menu_texts spanish = {
    "&Juego", "&Lenguage", "Lenguages disponibles", "&Volver al juego", "&Salir\tAlt+F4",
    "&Pantalla", "&Baja resolucion pantalla completa", "&Alta resolucion pantalla completa",
    "&Pantalla completa\tF4", "256 &Colores (Rapido)", "&Tama\xF1o original", "Cambiar &Resolucion",
    "Modos de video", "&Sonido", "&Musica\tF2", "Efectos de &Sonido\tF3", "&Calidad de Musica",
    "&Baja (rapida)", "&Media", "&Alta (lenta)", "&Ayuda", "&Topicos de Ayuda\tF1", "&Sobre el juego"};

// The layout, built once per language.
struct menu_bar {
  // Each size has to match the number of initialisers in the constructor. One too many does not
  // compile, but one too few leaves an empty item at the end that ITEMS still counts.
  menu_template_item languages[1];
  menu_template_item game[4];
  menu_template_item modes[1];
  menu_template_item display[8];
  menu_template_item quality[3];
  menu_template_item sound[4];
  menu_template_item help[3];
  menu_template_item bar[4];

  // Copies the text pointers out of t and links the arrays of this same object into a tree. Popups
  // carry id 0, as opening one sends no command.
  constexpr explicit menu_bar(const menu_texts& t)
      : languages{{t.available_languages, 59999, MF_STRING, nullptr, 0}},
        game{{t.language, 0, MF_POPUP, ITEMS(languages)},
             {t.back_to_game, 40004, MF_STRING, nullptr, 0},
             SEPARATOR,
             {t.exit, 40005, MF_STRING, nullptr, 0}},
        modes{{t.available_modes, 59999, MF_STRING, nullptr, 0}},
        display{{t.lowres, 50001, MF_STRING, nullptr, 0},
                {t.hires, 50002, MF_STRING, nullptr, 0},
                SEPARATOR,
                {t.fullscreen, 50003, MF_STRING, nullptr, 0},
                {t.colours256, 50004, MF_STRING, nullptr, 0},
                {t.default_size, 50005, MF_STRING, nullptr, 0},
                SEPARATOR,
                {t.change_resolution, 0, MF_POPUP, ITEMS(modes)}},
        quality{{t.low, 51003, MF_STRING, nullptr, 0},
                {t.medium, 51004, MF_STRING, nullptr, 0},
                {t.high, 51005, MF_STRING, nullptr, 0}},
        sound{{t.music, 51001, MF_STRING, nullptr, 0},
              {t.effects, 51002, MF_STRING, nullptr, 0},
              SEPARATOR,
              {t.music_quality, 0, MF_POPUP, ITEMS(quality)}},
        help{{t.help_topics, 41001, MF_STRING, nullptr, 0}, SEPARATOR, {t.about, 41002, MF_STRING, nullptr, 0}},
        bar{{t.game, 0, MF_POPUP, ITEMS(game)},
            {t.display, 0, MF_POPUP, ITEMS(display)},
            {t.sound, 0, MF_POPUP, ITEMS(sound)},
            {t.help, 0, MF_POPUP, ITEMS(help)}} {}
  // A copy would still point to the submenu arrays of the object it came from, so copying is ruled
  // out.
  menu_bar(const menu_bar&) = delete;
};

// These objects have to live as long as menus, which stores pointers into their bar arrays.
const menu_bar english_bar(english);
const menu_bar french_bar(french);
const menu_bar spanish_bar(spanish);

// The three entries share one name; the language number alone tells them apart.
const menu_template menus[] = {
    {"KOFLIPPA", 0x409, ITEMS(english_bar.bar)},
    {"KOFLIPPA", 0x40C, ITEMS(french_bar.bar)},
    {"KOFLIPPA", 0x40A, ITEMS(spanish_bar.bar)},
};

}  // namespace

const plat::menu_template* ko_res_menus(uint32_t* count) {
  *count = count_of(menus);
  return menus;
}
