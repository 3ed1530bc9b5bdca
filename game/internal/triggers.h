// The trigger network: numbered messages from targets, teleporters and
// delays, delivered at once (depth first) to everything that listens.
#pragma once

#include <cstdint>

// Delivers the message (a, b) to the six receivers in their order:
// receiving targets, lights, animations, extra ball, multiball, delays.
// Every sender goes through it.
void deliver_msg(int16_t a, int16_t b);

void delay_send_msg(int delay);
void target_send_msg(int target);
void teleporter_send_msg(int teleporter);

void targets_receive_msg(int16_t a, int16_t b);
void lights_receive_msg(int16_t a, int16_t b);
void anims_receive_msg(int16_t a, int16_t b);
void extraball_receive_msg(int16_t a, int16_t b);
void multiball_receive_msg(int16_t a, int16_t b);
void delays_receive_msg(int16_t a, int16_t b);

void light_advance_state(int light);
void target_advance_state(int target);
void launcher_load_ball();
