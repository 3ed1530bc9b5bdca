// Shared by every library's hook setter: the installed record takes each
// member given, and the library's default for each member given as null.
#pragma once

template <typename R, typename... F>
void hook_fill(R& installed, const R& given, const R& defaults, F R::*... members) {
  ((installed.*members = given.*members ? given.*members : defaults.*members), ...);
}
