/*
 * Assembles a module in one string whose size doubles as the current file offset. Songs that break
 * a limit are refused before anything is written. The header, order list and zeroed pointer tables
 * come first, and each pointer is filled in once its block has a place on a 16-byte boundary.
 * Instrument headers are reserved early and overwritten later, because each one holds the position
 * of sample data that lies further back in the file.
 */
#include "tools/assets/s3m_writer.h"

#include "tools/assets/bytes.h"

namespace assets {

namespace {

constexpr size_t HEADER_SIZE = 0x60;
constexpr size_t INSTRUMENT_SIZE = 80;
// Paragraph pointers of instruments and patterns are 16 bits of 16 bytes.
constexpr size_t MAX_PARAGRAPH_OFFSET = 0xFFFF * 16;

// Cuts the text to size - 1 bytes so that a zero byte always ends the field.
void put_text(std::string& out, const std::string& text, size_t size) {
  std::string t = text.substr(0, size - 1);
  out += t;
  out.append(size - t.size(), '\0');
}

// Pointers count units of 16 bytes, so a block elsewhere could not be addressed. Offset 100 is
// padded to 112.
void align16(std::string& out) {
  while (out.size() % 16) out.push_back('\0');
}

void patch_u16(std::string& out, size_t at, uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}

bool song_fits(const s3m_song& song) {
  if (song.channels.size() > S3M_CHANNELS || song.samples.size() > 99 ||
      song.patterns.size() > 100 || song.orders.size() > 254 || song.tempo == 0)
    return false;
  for (const s3m_sample& s : song.samples) {
    // The loop end is exclusive, so it may equal the data size; an empty loop is refused.
    if (s.loop && (s.loop_start >= s.loop_end || s.loop_end > s.data.size())) return false;
    if (s.volume > 64) return false;
  }
  return true;
}

// Writes 96 bytes: 64 of fixed fields, then 32 channel settings. The order count is passed in
// because it includes the padding entry.
void put_header(std::string& out, const s3m_song& song, uint16_t order_count) {
  put_text(out, song.name, 28);
  put_u8(out, 0x1A);
  put_u8(out, 16);  // type: module
  put_u16(out, 0);
  put_u16(out, order_count);
  put_u16(out, static_cast<uint16_t>(song.samples.size()));
  put_u16(out, static_cast<uint16_t>(song.patterns.size()));
  put_u16(out, 0);  // flags
  put_u16(out, song.tracker_version);
  put_u16(out, 2);  // unsigned samples
  out += "SCRM";
  put_u8(out, song.global_volume);
  put_u8(out, song.speed);
  put_u8(out, song.tempo);
  put_u8(out, song.master_volume);
  put_u8(out, 16);    // click removal
  put_u8(out, 0xFC);  // the default pannings follow the pointers
  out.append(8, '\0');
  put_u16(out, 0);  // no special data
  for (size_t c = 0; c < S3M_CHANNELS; ++c)
    put_u8(out, c < song.channels.size() ? song.channels[c].setting : 0xFF);
}

// Must produce exactly INSTRUMENT_SIZE bytes, since the result replaces a reserved slot of that
// size.
void put_instrument(std::string& out, const s3m_sample& s, uint32_t data_paragraph) {
  put_u8(out, 1);  // sample
  out.append(12, '\0');
  // The 24-bit paragraph is stored high byte first, then its low 16 bits: 0x012345 becomes 0x01
  // and 0x2345.
  put_u8(out, static_cast<uint8_t>(data_paragraph >> 16));
  put_u16(out, static_cast<uint16_t>(data_paragraph & 0xFFFF));
  put_u32(out, static_cast<uint32_t>(s.data.size()));
  put_u32(out, s.loop ? s.loop_start : 0);
  put_u32(out, s.loop ? s.loop_end : 0);
  put_u8(out, s.volume);
  put_u8(out, 0);
  put_u8(out, 0);  // not packed
  put_u8(out, s.loop ? 1 : 0);
  put_u32(out, s.c2_speed);
  out.append(12, '\0');
  put_text(out, s.name, 28);
  out += "SCRS";
}

// One pattern: a byte count (the count itself included), then each row's
// entries ended by a 0 byte.
std::string pack_pattern(const s3m_pattern& p) {
  std::string rows;
  for (const auto& row : p) {
    for (size_t c = 0; c < S3M_CHANNELS; ++c) {
      const s3m_cell& cell = row[c];
      // The low five bits hold the channel and the top three say which fields follow. Channel 3
      // with a note and a volume gives 0x63.
      uint8_t what = static_cast<uint8_t>(c);
      if (cell.note != S3M_NO_NOTE || cell.instrument != 0) what |= 0x20;
      if (cell.volume != S3M_NO_VOLUME) what |= 0x40;
      if (cell.command != 0) what |= 0x80;
      // An unused cell takes no space. For channel 0 its byte would be 0, which ends the row.
      if (what == c) continue;
      put_u8(rows, what);
      if (what & 0x20) {
        put_u8(rows, cell.note);
        put_u8(rows, cell.instrument);
      }
      if (what & 0x40) put_u8(rows, cell.volume);
      if (what & 0x80) {
        put_u8(rows, cell.command);
        put_u8(rows, cell.info);
      }
    }
    put_u8(rows, 0);
  }
  std::string out;
  // An empty pattern has 64 row ends, so its count is 66. A full one needs 64 * (32 * 6 + 1) + 2 =
  // 12354, which fits 16 bits.
  put_u16(out, static_cast<uint16_t>(rows.size() + 2));
  return out + rows;
}

}  // namespace

std::string s3m_bytes(const s3m_song& song) {
  if (!song_fits(song)) return {};
  // The order count is kept even, as the tracker itself does.
  std::vector<uint8_t> orders = song.orders;
  if (orders.size() % 2) orders.push_back(0xFF);
  const uint16_t order_count = static_cast<uint16_t>(orders.size());

  std::string out;
  put_header(out, song, order_count);
  out.append(orders.begin(), orders.end());
  const size_t instrument_pointers = out.size();
  out.append(2 * song.samples.size(), '\0');
  const size_t pattern_pointers = out.size();
  out.append(2 * song.patterns.size(), '\0');
  for (size_t c = 0; c < S3M_CHANNELS; ++c)
    put_u8(out, c < song.channels.size() ? (0x20 | (song.channels[c].panning & 0x0F)) : 0);
  align16(out);

  // Instrument headers, then patterns, then the sample data, so that the
  // 16-bit paragraph pointers only have to reach the first two.
  const size_t instruments_at = out.size();
  // The start is aligned and 80 is a multiple of 16, so all the headers are aligned without
  // padding.
  out.append(INSTRUMENT_SIZE * song.samples.size(), '\0');
  for (size_t p = 0; p < song.patterns.size(); ++p) {
    align16(out);
    // Checked before the cast below, which would silently cut a larger paragraph number.
    if (out.size() > MAX_PARAGRAPH_OFFSET) return {};
    patch_u16(out, pattern_pointers + 2 * p, static_cast<uint16_t>(out.size() / 16));
    out += pack_pattern(song.patterns[p]);
    // Room behind the rows for readers that take the count as the rows' size.
    out.append(2, '\0');
  }
  for (size_t i = 0; i < song.samples.size(); ++i) {
    align16(out);
    if (out.size() / 16 > 0xFFFFFF) return {};
    std::string header;
    put_instrument(header, song.samples[i], static_cast<uint32_t>(out.size() / 16));
    // Same length in and out, so the end of the string is still the paragraph just stored in the
    // header.
    out.replace(instruments_at + INSTRUMENT_SIZE * i, INSTRUMENT_SIZE, header);
    patch_u16(out, instrument_pointers + 2 * i,
              static_cast<uint16_t>((instruments_at + INSTRUMENT_SIZE * i) / 16));
    out.append(song.samples[i].data.begin(), song.samples[i].data.end());
  }
  align16(out);
  return out;
}

}  // namespace assets
