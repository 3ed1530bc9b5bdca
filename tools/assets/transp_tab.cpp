/*
 * Joins the tables behind a one-byte count; the caller must pass at most 255 tables of full size.
 */
#include "tools/assets/transp_tab.h"

#include "tools/assets/bytes.h"

namespace assets {

std::string transp_tab_bytes(const std::vector<transp_table>& tables) {
  std::string out;
  put_u8(out, static_cast<uint8_t>(tables.size()));
  for (const transp_table& t : tables) out.append(t.begin(), t.end());
  return out;
}

}  // namespace assets
