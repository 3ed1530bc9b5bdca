// The records and table-wide state of the loaded table.
#include "game/table.h"

table_state table;
