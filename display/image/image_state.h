// Puts the image library's state back to its start: the default hooks, and
// no line buffer of its own. It forgets the buffer without freeing it: free
// it first with ko_img_free_own_line_buffer.
#pragma once

void image_reset_state();
