// The display device: virtual modes, surfaces in memory, blits, page flips
// and the 8-bit palette. Shared by both backends; the backend is told what
// became visible (backend_show) and supplies the modes.

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/internal/common.h"

namespace plat {

// refs counts the creator's reference plus one for each surface made on the device, so the record
// outlives the creator's release while surfaces remain.
struct dd_device_rec {
  uint32_t refs = 1;
  window_handle window = nullptr;
  bool cooperative = false;  // a cooperative level was set
  // Starts as the desktop mode and is replaced by dd_set_display_mode; new surfaces take their
  // depth from it.
  detail::mode_desc mode{};
};

struct dd_palette_rec {
  uint32_t refs = 1;
  std::array<palette_entry, 256> entries{};
};

struct dd_clipper_rec {
  uint32_t refs = 1;
  window_handle window = nullptr;
};

// A picture in memory with its links. It holds a reference on its device, and on its clipper and
// palette when set.
struct dd_surface_rec {
  uint32_t refs = 1;
  dd_device device = nullptr;
  uint32_t caps = 0;
  uint32_t width = 0, height = 0, bits_per_pixel = 0;
  int32_t pitch = 0;
  // Rows from top to bottom, pitch bytes apart, pitch * height bytes in total.
  std::vector<uint8_t> pixels;
  bool locked = false;
  // Set by lose_all_surfaces and cleared by dd_restore; until then locks, blits and flips are
  // refused.
  bool lost = false;
  // The primary owns one reference on its back buffer. The link the other way holds none, so the
  // pair cannot keep itself alive.
  dd_surface back = nullptr;   // a flipping primary's back buffer
  dd_surface front = nullptr;  // a back buffer's primary
  dd_clipper clipper = nullptr;
  dd_palette palette = nullptr;
};

namespace detail {
namespace {

// The display device's objects, by the handles handed out.
struct dd_state {
  registry<dd_device_rec> devices;
  registry<dd_surface_rec> surfaces;
  registry<dd_palette_rec> palettes;
  registry<dd_clipper_rec> clippers;
};
// Handles are pointers to these records, so the public calls look them up with has() before
// following them.
dd_state dd;

// 16 bits split 5-6-5; 24 and 32 bits share the masks of the default case. The 8-bit format has no
// masks, as its pixels are palette indices.
dd_pixel_format format_for(uint32_t bpp) {
  switch (bpp) {
    case 8:
      return {DDPF_PALETTEINDEXED8, 8, 0, 0, 0};
    case 16:
      return {DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F};
    default:
      return {DDPF_RGB, bpp, 0xFF0000, 0x00FF00, 0x0000FF};
  }
}

bool is_front(dd_surface s) { return (s->caps & DDSCAPS_PRIMARYSURFACE) != 0; }
bool is_flipping(dd_surface s) { return is_front(s) && s->back != nullptr; }
uint32_t bytes_per_pixel(dd_surface s) { return s->bits_per_pixel / 8; }

void size_surface(dd_surface s, uint32_t width, uint32_t height, uint32_t bpp) {
  s->width = width;
  s->height = height;
  s->bits_per_pixel = bpp;
  // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits is 15 bytes and gets a pitch of
  // 16.
  s->pitch = static_cast<int32_t>((width * (bpp / 8) + 3) & ~3u);
  s->pixels.assign(static_cast<size_t>(s->pitch) * height, 0);
}

// The reference taken on the device here is given back at the end of free_surface.
dd_surface new_surface(dd_device device, uint32_t caps) {
  dd_surface s = dd.surfaces.add();
  s->device = device;
  s->caps = caps;
  ++device->refs;
  return s;
}

// The window a primary shows in, and where its client area starts on the desktop.
window_handle target_window(dd_surface front) {
  // A clipper's window wins over the device's, so a windowed primary can show in another window
  // than the one given with the cooperative level.
  if (front->clipper && front->clipper->window) return front->clipper->window;
  return front->device->window;
}

void client_origin(const window_rec& w, int32_t& x, int32_t& y) {
  if (w.origin_known) {
    x = w.origin_x;
    y = w.origin_y;
  } else {
    // Without a reported origin it is worked out from the window's rectangle, moved down by the
    // height of the menu strip.
    x = w.r.left;
    y = w.r.top + menu_strip(w);
  }
}

// Hands the visible part of a primary to the backend. cause is 0 after a blit, 1 after an unlock,
// 2 after a flip and 3 after a palette change. Nothing is shown if the window is unknown.
void show(dd_surface front, int cause) {
  window_handle window = target_window(front);
  window_rec* w = find(window);
  if (!w) return;
  shown_picture p{};
  p.window = window;
  p.bits_per_pixel = front->bits_per_pixel;
  p.pitch = front->pitch;
  p.cause = cause;
  // Points into the palette record, not to a copy; null for deeper surfaces and for an 8-bit
  // surface without a palette.
  p.palette = (front->bits_per_pixel == 8 && front->palette) ? front->palette->entries.data() : nullptr;
  if (is_flipping(front)) {
    p.fullscreen = true;
    p.width = front->width;
    p.height = front->height;
    p.pixels = front->pixels.data();
  } else {
    int32_t ox, oy, cw, ch;
    client_origin(*w, ox, oy);
    client_size(*w, cw, ch);
    // A windowed primary covers the desktop, so the client area is cut to the surface. A 320 x 200
    // client at (-10, 20) on 640 x 480 gives left 0, right 310, top 20, bottom 220: a 310 x 200
    // picture placed at client_x 10, client_y 0.
    int32_t left = std::max(ox, 0), top = std::max(oy, 0);
    int32_t right = std::min(ox + cw, static_cast<int32_t>(front->width));
    int32_t bottom = std::min(oy + ch, static_cast<int32_t>(front->height));
    if (right <= left || bottom <= top) return;
    p.width = static_cast<uint32_t>(right - left);
    p.height = static_cast<uint32_t>(bottom - top);
    p.pixels = front->pixels.data() + static_cast<size_t>(top) * front->pitch + left * bytes_per_pixel(front);
    p.client_x = left - ox;
    p.client_y = top - oy;
  }
  backend_show(p);
}

void free_surface(dd_surface s);

// A handle no longer registered is ignored; the last reference frees the surface.
void drop_surface(dd_surface s) {
  if (dd.surfaces.has(s) && --s->refs == 0) free_surface(s);
}

void free_surface(dd_surface s) {
  if (s->back) {
    // The back buffer may outlive its primary if a caller got it from dd_get_attached_surface. Its
    // link is cut first, so that freeing it, now or later, does not reach back into this record.
    s->back->front = nullptr;
    drop_surface(s->back);
  }
  // A back buffer freed before its primary takes itself out, and the primary then no longer counts
  // as flipping.
  if (s->front) s->front->back = nullptr;
  if (s->clipper) dd_clipper_release(s->clipper);
  if (s->palette) dd_palette_release(s->palette);
  // Read before the record is removed, since s is gone afterwards. The device goes last because
  // this may be its final reference.
  dd_device device = s->device;
  dd.surfaces.remove(s);
  dd_release(device);
}

// right and bottom are exclusive, so they may equal the surface's size. Empty rectangles pass.
bool inside(const rect& r, dd_surface s) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
         r.right <= static_cast<int32_t>(s->width) && r.bottom <= static_cast<int32_t>(s->height);
}

// A clipper limits the destination to its window's client area on the desktop.
void clip(dd_surface dst, rect& d, rect& s) {
  // With no window found for the clipper, the surface's own edges remain the limit.
  rect limit{0, 0, static_cast<int32_t>(dst->width), static_cast<int32_t>(dst->height)};
  if (window_rec* w = find(dst->clipper->window)) {
    int32_t ox, oy, cw, ch;
    client_origin(*w, ox, oy);
    client_size(*w, cw, ch);
    limit = {std::max(limit.left, ox), std::max(limit.top, oy), std::min(limit.right, ox + cw),
             std::min(limit.bottom, oy + ch)};
  }
  // What is cut from a side of the destination is cut from the same side of the source, which
  // keeps the pixels aligned. A destination from -10 to 90 with source 0 to 100 becomes 0 to 90
  // and 10 to 100.
  int32_t dl = std::max(0, limit.left - d.left), dt = std::max(0, limit.top - d.top);
  int32_t dr = std::max(0, d.right - limit.right), db = std::max(0, d.bottom - limit.bottom);
  d = {d.left + dl, d.top + dt, d.right - dr, d.bottom - db};
  s = {s.left + dl, s.top + dt, s.right - dr, s.bottom - db};
  // A rectangle wholly outside turns inside out: 700 to 800 against a limit of 640 ends as 700 to
  // 640. Both become empty, which passes inside() and draws nothing.
  if (d.right < d.left || d.bottom < d.top) d = s = {0, 0, 0, 0};
}

void fill_rect(dd_surface s, const rect& r, uint32_t value) {
  uint32_t bpp = bytes_per_pixel(s);
  // Lowest byte first, of which the first bpp bytes are written: at 16 bits the value 0x1234 is
  // stored as 34 12.
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* row = s->pixels.data() + static_cast<size_t>(y) * s->pitch + r.left * bpp;
    for (int32_t x = r.left; x < r.right; ++x, row += bpp) std::memcpy(row, bytes, bpp);
  }
}

// Expects equal sizes and rectangles already checked against both surfaces.
void copy_rect(dd_surface dst, const rect& d, dd_surface src, const rect& s) {
  uint32_t bpp = bytes_per_pixel(dst);
  size_t row_bytes = static_cast<size_t>(d.right - d.left) * bpp;
  for (int32_t y = 0; y < d.bottom - d.top; ++y) {
    uint8_t* to = dst->pixels.data() + static_cast<size_t>(d.top + y) * dst->pitch + d.left * bpp;
    const uint8_t* from = src->pixels.data() + static_cast<size_t>(s.top + y) * src->pitch + s.left * bpp;
    // memmove, because a surface may be copied onto itself with source and destination overlapping
    // within a row.
    std::memmove(to, from, row_bytes);
  }
}

// The system palette as an 8-bit desktop holds it: its 20 static colours at
// 0..9 and 246..255, the entries between them free (black).
palette_entry system_entry(uint8_t index) {
  static const uint8_t low[10][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                     {192, 220, 192}, {166, 202, 240}};
  static const uint8_t high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                      {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                      {0, 255, 255},   {255, 255, 255}};
  // Index 246 maps to high[0] and 255 to high[9]; null marks the free entries.
  const uint8_t* c = index < 10 ? low[index] : index >= 246 ? high[index - 246] : nullptr;
  return c ? palette_entry{c[0], c[1], c[2], PC_EXPLICIT} : palette_entry{0, 0, 0, PC_EXPLICIT};
}

// Stores count entries from start; an entry flagged PC_EXPLICIT takes the
// colour of the system palette entry it names.
void store_entries(dd_palette palette, uint32_t start, uint32_t count, const palette_entry* entries) {
  for (uint32_t i = 0; i < count; ++i) {
    const palette_entry& e = entries[i];
    // With PC_EXPLICIT, red is an index and not a colour: red 255 stores white, the last system
    // entry.
    palette->entries[start + i] = (e.flags & PC_EXPLICIT) ? system_entry(e.red) : e;
  }
}

void show_palette_users(dd_palette palette) {
  // The primaries are gathered first, so the walk over the registry is finished before the backend
  // is called.
  std::vector<dd_surface> users;
  for (auto& [s, owned] : dd.surfaces.items) {
    if (s->palette == palette && is_front(s) && s->bits_per_pixel == 8) users.push_back(s);
  }
  for (dd_surface s : users) show(s, 3);
}

}  // namespace

// True if a primary with a back buffer belongs to a device set to this window; clipper windows
// play no part.
bool fullscreen_page(window_handle window) {
  for (auto& [s, owned] : dd.surfaces.items) {
    if (is_flipping(s) && s->device->window == window) return true;
  }
  return false;
}

// Drops the records whatever their counts, so handles still held outside are no longer registered.
void reset_display() { dd = {}; }

// Marks the surfaces and leaves their pixels and links as they are.
void lose_all_surfaces() {
  for (auto& [s, owned] : dd.surfaces.items) s->lost = true;
}

}  // namespace detail

using namespace detail;

hresult dd_create(dd_device& out) {
  out = nullptr;
  // A nonzero result from backend_fault is returned to the caller in place of doing the work; the
  // other calls that ask it do the same.
  if (hresult f = backend_fault(call_create)) return f;
  out = dd.devices.add();
  out->mode = backend_desktop_mode();
  return DD_OK;
}

// Returns the references left, 0 also for an unknown handle. Surfaces still alive keep the count
// above zero.
uint32_t dd_release(dd_device device) {
  if (!dd.devices.has(device)) return 0;
  if (--device->refs > 0) return device->refs;
  dd.devices.remove(device);
  return 0;
}

hresult dd_set_cooperative_level(dd_device device, window_handle window, uint32_t flags) {
  if (!dd.devices.has(device)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_set_cooperative_level)) return f;
  // A window must exist if one is given; going without one is accepted with DDSCL_NORMAL alone or
  // among other flags.
  if (window ? !is_window(window) : !(flags & DDSCL_NORMAL)) return DDERR_INVALIDPARAMS;
  device->window = window;
  device->cooperative = true;
  return DD_OK;
}

hresult dd_get_caps(dd_device device, dd_caps& out) {
  out = {};
  if (!dd.devices.has(device)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_get_caps)) return f;
  // The modes' capability bits are merged with those this device provides itself.
  for (const mode_desc& m : backend_modes()) out.surface_caps |= m.caps;
  out.surface_caps |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_FLIP | DDSCAPS_COMPLEX |
                      DDSCAPS_BACKBUFFER | DDSCAPS_SYSTEMMEMORY;
  return DD_OK;
}

hresult dd_enum_display_modes(dd_device device, uint32_t flags, dd_mode_callback callback, void* user) {
  if (!dd.devices.has(device) || !callback) return DDERR_INVALIDPARAMS;
  if (hresult f = backend_fault(call_enum_display_modes)) return f;
  std::vector<mode_desc> modes = backend_modes();  // a copy: the callback may do anything
  for (const mode_desc& m : modes) {
    // Modes marked as standard VGA are listed only on request.
    if ((m.caps & DDSCAPS_STANDARDVGAMODE) && !(flags & DDEDM_STANDARDVGAMODES)) continue;
    dd_surface_desc d{};
    d.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_CAPS | DDSD_REFRESHRATE;
    d.width = m.width;
    d.height = m.height;
    d.refresh_rate = (flags & DDEDM_REFRESHRATES) ? m.refresh_rate : 0;
    d.caps = m.caps;
    d.pixel_format = format_for(m.bits_per_pixel);
    // The bare row size, without the 4-byte padding that size_surface adds.
    d.pitch = static_cast<int32_t>(m.width * (m.bits_per_pixel / 8));
    // A cancel ends the listing early but still counts as success.
    if (callback(d, user) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

hresult dd_get_display_mode(dd_device device, dd_surface_desc& out) {
  out = {};
  if (!dd.devices.has(device)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_get_display_mode)) return f;
  mode_desc m = backend_desktop_mode();
  out.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_REFRESHRATE | DDSD_PITCH;
  out.width = m.width;
  out.height = m.height;
  out.refresh_rate = m.refresh_rate;
  out.pixel_format = format_for(m.bits_per_pixel);
  out.pitch = static_cast<int32_t>(m.width * (m.bits_per_pixel / 8));
  return DD_OK;
}

// Takes the first listed mode that fits; a refresh_rate of 0 accepts any rate. Surfaces already
// created keep their size and depth, so the mode has to be set before the primary is made.
hresult dd_set_display_mode(dd_device device, uint32_t width, uint32_t height, uint32_t bits_per_pixel,
                            uint32_t refresh_rate, uint32_t) {
  if (!dd.devices.has(device)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_set_display_mode)) return f;
  for (const mode_desc& m : backend_modes()) {
    if (m.width == width && m.height == height && m.bits_per_pixel == bits_per_pixel &&
        (refresh_rate == 0 || m.refresh_rate == refresh_rate)) {
      device->mode = m;
      return DD_OK;
    }
  }
  return DDERR_INVALIDMODE;
}

// Checks the handle and does nothing more.
hresult dd_flip_to_gdi_surface(dd_device device) { return dd.devices.has(device) ? DD_OK : DDERR_INVALIDOBJECT; }

// Depth comes from the device's mode; a pixel format in desc is not read. Without DDSD_CAPS the
// surface is a plain offscreen one. The records are added after the checks, so a refused request
// leaves nothing behind.
hresult dd_create_surface(dd_device device, const dd_surface_desc& desc, dd_surface& out) {
  out = nullptr;
  if (!dd.devices.has(device)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_create_surface)) return f;
  uint32_t caps = (desc.flags & DDSD_CAPS) ? desc.caps : DDSCAPS_OFFSCREENPLAIN;
  uint32_t bpp = device->mode.bits_per_pixel;
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    // A primary needs dd_set_cooperative_level to have succeeded first.
    if (!device->cooperative) return DDERR_GENERIC;
    for (auto& [s, owned] : dd.surfaces.items) {
      if (s->device == device && is_front(s)) return DDERR_GENERIC;  // one primary per device
    }
    bool flipping = (caps & DDSCAPS_FLIP) && (desc.flags & DDSD_BACKBUFFERCOUNT);
    // Flipping works with exactly one back buffer, because dd_flip swaps a pair.
    if (flipping && desc.back_buffer_count != 1) return DDERR_INVALIDPARAMS;
    out = new_surface(device, caps | (flipping ? DDSCAPS_FRONTBUFFER : 0));
    if (flipping) {
      size_surface(out, device->mode.width, device->mode.height, bpp);
      // The back buffer's initial reference belongs to the primary, which drops it in
      // free_surface. Both get the same size and depth, which lets dd_flip exchange their pixels.
      out->back = new_surface(device, DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
      out->back->front = out;
      size_surface(out->back, device->mode.width, device->mode.height, bpp);
    } else {
      // A windowed primary spans the desktop, so desktop coordinates index straight into it.
      mode_desc desktop = backend_desktop_mode();
      size_surface(out, desktop.width, desktop.height, bpp);
    }
    return DD_OK;
  }
  bool sized = (desc.flags & DDSD_WIDTH) && (desc.flags & DDSD_HEIGHT);
  // With sides of at most 16384, a 32-bit row is at most 65536 bytes, so the pitch arithmetic
  // cannot overflow.
  if (!sized || desc.width == 0 || desc.height == 0 || desc.width > 16384 || desc.height > 16384) {
    return DDERR_INVALIDPARAMS;
  }
  out = new_surface(device, caps);
  size_surface(out, desc.width, desc.height, bpp);
  return DD_OK;
}

uint32_t dd_surface_release(dd_surface surface) {
  if (!dd.surfaces.has(surface)) return 0;
  // Worked out before the drop, which may destroy the record.
  uint32_t left = surface->refs - 1;
  drop_surface(surface);
  return left;
}

hresult dd_get_attached_surface(dd_surface surface, uint32_t caps, dd_surface& out) {
  out = nullptr;
  if (!dd.surfaces.has(surface)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_get_attached_surface)) return f;
  if (!(caps & DDSCAPS_BACKBUFFER) || !surface->back) return DDERR_NOTFOUND;
  out = surface->back;
  // The caller receives its own reference and has to release it, apart from the one the primary
  // holds.
  ++out->refs;
  return DD_OK;
}

hresult dd_get_surface_desc(dd_surface surface, dd_surface_desc& out) {
  out = {};
  if (!dd.surfaces.has(surface)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_get_surface_desc)) return f;
  out.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  out.width = surface->width;
  out.height = surface->height;
  out.pitch = surface->pitch;
  out.caps = surface->caps;
  // The count is 0 or 1, and its flag is set only when a back buffer is attached.
  out.back_buffer_count = surface->back ? 1 : 0;
  if (surface->back) out.flags |= DDSD_BACKBUFFERCOUNT;
  out.pixel_format = format_for(surface->bits_per_pixel);
  return DD_OK;
}

// Locks the whole surface; a rectangle is refused. A second lock before dd_unlock reports busy.
hresult dd_lock(dd_surface surface, const rect* r, dd_surface_desc& out, uint32_t) {
  out = {};
  if (!dd.surfaces.has(surface)) return DDERR_INVALIDOBJECT;
  if (r) return DDERR_INVALIDPARAMS;
  if (hresult f = backend_fault(call_lock)) return f;
  if (surface->lost) return DDERR_SURFACELOST;
  if (surface->locked) return DDERR_SURFACEBUSY;
  dd_get_surface_desc(surface, out);
  surface->locked = true;
  // Must follow dd_get_surface_desc, which clears out. While locked is set, blits and flips on
  // this surface are refused, so they cannot change the pixels behind this pointer.
  out.bits = surface->pixels.data();
  return DD_OK;
}

hresult dd_unlock(dd_surface surface) {
  if (!dd.surfaces.has(surface)) return DDERR_INVALIDOBJECT;
  if (!surface->locked) return DDERR_NOTLOCKED;
  surface->locked = false;
  // Writes through the locked pointer go unnoticed, so a primary is shown once they are finished.
  if (is_front(surface)) show(surface, 1);
  return DD_OK;
}

// Fills or copies without scaling. A fill needs fx and ignores src; a copy needs src. A null
// rectangle stands for the whole surface.
hresult dd_blt(dd_surface dst, const rect* dst_rect, dd_surface src, const rect* src_rect, uint32_t flags,
               const dd_blt_fx* fx) {
  if (!dd.surfaces.has(dst)) return DDERR_INVALIDOBJECT;
  bool fill = (flags & DDBLT_COLORFILL) != 0;
  if (fill ? !fx : !dd.surfaces.has(src)) return DDERR_INVALIDPARAMS;
  if (hresult f = backend_fault(call_blt)) return f;
  if (dst->lost || (!fill && src->lost)) return DDERR_SURFACELOST;
  if (dst->locked || (!fill && src->locked)) return DDERR_SURFACEBUSY;
  rect d = dst_rect ? *dst_rect : rect{0, 0, static_cast<int32_t>(dst->width), static_cast<int32_t>(dst->height)};
  if (fill) {
    // clip trims a source along with the destination; a fill has none, so a throwaway copy is
    // passed.
    rect unused = d;
    if (dst->clipper) clip(dst, d, unused);
    if (!inside(d, dst)) return DDERR_INVALIDRECT;
    fill_rect(dst, d, fx->fill_color);
  } else {
    if (src->bits_per_pixel != dst->bits_per_pixel) return DDERR_INVALIDPIXELFORMAT;
    rect s = src_rect ? *src_rect : rect{0, 0, static_cast<int32_t>(src->width), static_cast<int32_t>(src->height)};
    // Compared before clipping, which then cuts both alike, so the sizes still agree in copy_rect.
    if (d.right - d.left != s.right - s.left || d.bottom - d.top != s.bottom - s.top) return DDERR_INVALIDRECT;
    // The source must lie inside as given. The destination is checked after clipping, so it may
    // hang over the edge if a clipper is set; without one that is an error.
    if (!inside(s, src)) return DDERR_INVALIDRECT;
    if (dst->clipper) clip(dst, d, s);
    if (!inside(d, dst)) return DDERR_INVALIDRECT;
    copy_rect(dst, d, src, s);
  }
  // Back buffers and offscreen surfaces change silently and become visible through a flip or a
  // copy to a primary.
  if (is_front(dst)) show(dst, 0);
  return DD_OK;
}

hresult dd_flip(dd_surface primary, dd_surface target, uint32_t) {
  if (!dd.surfaces.has(primary)) return DDERR_INVALIDOBJECT;
  // Naming a target is refused: the partner is the attached back buffer.
  if (target || !is_flipping(primary)) return DDERR_NOTFLIPPABLE;
  if (hresult f = backend_fault(call_flip)) return f;
  if (primary->lost || primary->back->lost) return DDERR_SURFACELOST;
  if (primary->locked || primary->back->locked) return DDERR_SURFACEBUSY;
  // Swapping the vectors copies no pixels. The back buffer now holds the picture shown before, and
  // a pixel pointer kept from an earlier lock of the back buffer now leads to the visible one.
  std::swap(primary->pixels, primary->back->pixels);
  show(primary, 2);
  return DD_OK;
}

// Restoring a primary restores its back buffer too. The pixels are not cleared.
hresult dd_restore(dd_surface surface) {
  if (!dd.surfaces.has(surface)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_restore)) return f;
  surface->lost = false;
  if (surface->back) surface->back->lost = false;
  return DD_OK;
}

hresult dd_is_lost(dd_surface surface) {
  if (!dd.surfaces.has(surface)) return DDERR_INVALIDOBJECT;
  return surface->lost ? DDERR_SURFACELOST : DD_OK;
}

hresult dd_create_clipper(dd_clipper& out) {
  out = nullptr;
  if (hresult f = backend_fault(call_create_clipper)) return f;
  out = dd.clippers.add();
  return DD_OK;
}

// Used by callers and by surfaces giving up their clipper; the record goes when the last holder
// lets go.
uint32_t dd_clipper_release(dd_clipper clipper) {
  if (!dd.clippers.has(clipper)) return 0;
  if (--clipper->refs > 0) return clipper->refs;
  dd.clippers.remove(clipper);
  return 0;
}

hresult dd_clipper_set_window(dd_clipper clipper, window_handle window) {
  if (!dd.clippers.has(clipper)) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_clipper_set_window)) return f;
  if (!is_window(window)) return DDERR_INVALIDPARAMS;
  clipper->window = window;
  return DD_OK;
}

hresult dd_surface_set_clipper(dd_surface surface, dd_clipper clipper) {
  if (!dd.surfaces.has(surface) || (clipper && !dd.clippers.has(clipper))) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_set_clipper)) return f;
  // The new reference is taken before the old one is dropped. Setting the same clipper again with
  // a count of 1 goes to 2 and back to 1; the other order would free it.
  if (clipper) ++clipper->refs;
  if (surface->clipper) dd_clipper_release(surface->clipper);
  surface->clipper = clipper;
  return DD_OK;
}

// Reads 256 entries whatever the flags, and DDPCAPS_8BIT must be among them. The palette takes no
// reference on the device.
hresult dd_create_palette(dd_device device, uint32_t flags, const palette_entry entries[256], dd_palette& out) {
  out = nullptr;
  if (!dd.devices.has(device) || !entries || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
  if (hresult f = backend_fault(call_create_palette)) return f;
  out = dd.palettes.add();
  store_entries(out, 0, 256, entries);
  return DD_OK;
}

uint32_t dd_palette_release(dd_palette palette) {
  if (!dd.palettes.has(palette)) return 0;
  if (--palette->refs > 0) return palette->refs;
  dd.palettes.remove(palette);
  return 0;
}

hresult dd_palette_set_entries(dd_palette palette, uint32_t, uint32_t start, uint32_t count,
                               const palette_entry* entries) {
  if (!dd.palettes.has(palette)) return DDERR_INVALIDOBJECT;
  // Written as a subtraction because start + count could wrap. Start 250 allows a count of 6, and
  // start 256 allows 0.
  if (!entries || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  store_entries(palette, start, count, entries);
  // Pixels hold indices, so a colour change alters the picture without a blit; the primaries using
  // this palette are shown again.
  show_palette_users(palette);
  return DD_OK;
}

hresult dd_palette_get_entries(dd_palette palette, uint32_t start, uint32_t count, palette_entry* out) {
  if (!dd.palettes.has(palette)) return DDERR_INVALIDOBJECT;
  if (!out || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  std::copy(palette->entries.begin() + start, palette->entries.begin() + start + count, out);
  return DD_OK;
}

hresult dd_surface_set_palette(dd_surface surface, dd_palette palette) {
  if (!dd.surfaces.has(surface) || (palette && !dd.palettes.has(palette))) return DDERR_INVALIDOBJECT;
  if (hresult f = backend_fault(call_set_palette)) return f;
  // Referenced before the old palette is released, so setting the same one again cannot free it.
  if (palette) ++palette->refs;
  if (surface->palette) dd_palette_release(surface->palette);
  surface->palette = palette;
  // Detaching with a null palette does not show the surface again.
  if (palette && is_front(surface) && surface->bits_per_pixel == 8) show(surface, 3);
  return DD_OK;
}

}  // namespace plat
