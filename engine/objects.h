// Operations on map objects: set-up from the sprite definition, creation,
// moving with the per-cell lists kept right, relinking, private animations,
// and screen sprites through the scratch object 999.
#pragma once

#include <cstdint>

void set_object_sprite(int32_t object);
int32_t create_object(int16_t sprite, double x, double y, double z);
void move_object(int16_t object, double x, double y, double z);
void relink_objects(int32_t first);
void asign_animation_to_object(int32_t object, int32_t animation, int16_t repeats, int32_t frame);

void draw_sprite_at(int32_t sprite, double x, double y, uint8_t light_a, uint8_t light_b,
                    uint8_t draw_mode, double height, double width, uint8_t mirror_x,
                    uint8_t mirror_y);
void init_sprite_font();
void draw_sprite_char(uint8_t character, double x, double y, uint8_t light_a, uint8_t light_b,
                      uint8_t draw_mode, double height, double width, uint8_t mirror_x,
                      uint8_t mirror_y);
void draw_sprite_text(const char* text, double x, double y, uint8_t light_a, uint8_t light_b,
                      uint8_t draw_mode, double height, double width, uint8_t mirror_x,
                      uint8_t mirror_y, double x_step);
