// Writer of data\transp.tab: a count byte, then one 65536-byte table per
// count, entry src * 256 + dst of table k being src drawn over dst with blend k.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

using transp_table = std::vector<uint8_t>;  // 65536 entries

std::string transp_tab_bytes(const std::vector<transp_table>& tables);
// A table whose every entry is f(src, dst).
template <typename F>
transp_table make_transp_table(F f) {
  transp_table t(65536);
  for (int src = 0; src < 256; ++src) {
    for (int dst = 0; dst < 256; ++dst) t[src * 256 + dst] = static_cast<uint8_t>(f(src, dst));
  }
  return t;
}

}  // namespace assets
