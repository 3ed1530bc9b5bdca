/*
 * Holds the one shared instance of the tables, zero at start.
 */
#include "ui/internal/ko_input_state.h"

input_state input;
