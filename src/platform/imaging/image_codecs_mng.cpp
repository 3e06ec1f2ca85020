// MNG and JNG pictures through libmng: the first frame shown, with its alpha.

#include "platform/imaging/image_codecs.h"

#include <cstdlib>
#include <cstring>
#include <libmng.h>
#include <new>
#include <unordered_set>

namespace platform::imaging {

namespace {

struct MngState {
  const BYTE* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  int width = 0;
  int height = 0;
  std::vector<BYTE> canvas; // B, G, R, A rows
  bool refused = false;
  bool drawn = false;
  mng_uint32 ticks = 0;
};

MngState* StateOf(mng_handle h) {
  return static_cast<MngState*>(mng_get_userdata(h));
}

// libmng keeps some row buffers when it stops at the first frame's timer and does not free them
// on cleanup: every block of one decode is recorded here and whatever is left is freed at its end.
std::unordered_set<void*>* g_blocks = nullptr;
// libmng sizes its buffers from chunk headers it does not check against the canvas: one block
// may hold no more than the canvas at 16 bits per channel (and a small amount before the canvas
// is known).
constexpr std::size_t kBlockSlack = std::size_t{16} << 20;
std::size_t g_blockLimit = kBlockSlack;

mng_ptr MNG_DECL Alloc(mng_size_t n) {
  if (n > g_blockLimit) return nullptr;
  void* p = std::calloc(1, n);
  if (p && g_blocks) {
    try {
      g_blocks->insert(p);
    } catch (const std::bad_alloc&) {
      std::free(p);
      return nullptr;
    }
  }
  return p;
}
void MNG_DECL Free(mng_ptr p, mng_size_t) {
  if (g_blocks) g_blocks->erase(p);
  std::free(p);
}

struct BlockArena {
  std::unordered_set<void*> blocks;
  BlockArena() {
    g_blocks = &blocks;
    g_blockLimit = kBlockSlack;
  }
  ~BlockArena() {
    g_blocks = nullptr;
    g_blockLimit = kBlockSlack;
    for (void* p : blocks) std::free(p);
  }
};
mng_bool MNG_DECL Open(mng_handle) {
  return MNG_TRUE;
}
mng_bool MNG_DECL Close(mng_handle) {
  return MNG_TRUE;
}

mng_bool MNG_DECL ReadData(mng_handle h, mng_ptr buffer, mng_uint32 length, mng_uint32p read) {
  MngState* s = StateOf(h);
  const std::size_t left = s->size - s->pos;
  const std::size_t n = length < left ? length : left;
  std::memcpy(buffer, s->data + s->pos, n);
  s->pos += n;
  *read = static_cast<mng_uint32>(n);
  return MNG_TRUE;
}

mng_bool MNG_DECL Header(mng_handle h, mng_uint32 width, mng_uint32 height) {
  MngState* s = StateOf(h);
  if (!SizeAllowed(width, height)) {
    s->refused = true;
    return MNG_FALSE;
  }
  try {
    s->canvas.assign(static_cast<std::size_t>(width) * height * 4, 0);
  } catch (const std::bad_alloc&) {
    s->refused = true;
    return MNG_FALSE;
  }
  s->width = static_cast<int>(width);
  s->height = static_cast<int>(height);
  g_blockLimit = static_cast<std::size_t>(width) * height * 8 + kBlockSlack;
  mng_set_canvasstyle(h, MNG_CANVAS_BGRA8);
  return MNG_TRUE;
}

mng_ptr MNG_DECL CanvasLine(mng_handle h, mng_uint32 line) {
  MngState* s = StateOf(h);
  if (line >= static_cast<mng_uint32>(s->height)) return nullptr;
  return s->canvas.data() + static_cast<std::size_t>(s->width) * 4 * line;
}

mng_bool MNG_DECL Refresh(mng_handle h, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
  StateOf(h)->drawn = true;
  return MNG_TRUE;
}

mng_uint32 MNG_DECL Ticks(mng_handle h) {
  return StateOf(h)->ticks += 10;
}
mng_bool MNG_DECL Timer(mng_handle, mng_uint32) {
  return MNG_TRUE;
}

struct Handle {
  mng_handle h = nullptr;
  ~Handle() {
    if (h) mng_cleanup(&h);
  }
};

} // namespace

bool DecodeMng(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 8 || (std::memcmp(data, "\x8AMNG\r\n\x1A\n", 8) != 0 &&
                   std::memcmp(data, "\x8BJNG\r\n\x1A\n", 8) != 0))
    return false;
  MngState state;
  state.data = data;
  state.size = size;
  BlockArena arena; // made before the handle, so that it outlives the cleanup
  Handle handle;
  handle.h = mng_initialize(&state, Alloc, Free, MNG_NULL);
  mng_handle h = handle.h;
  if (!h) return false;
  if (mng_setcb_openstream(h, Open) || mng_setcb_closestream(h, Close) ||
      mng_setcb_readdata(h, ReadData) || mng_setcb_processheader(h, Header) ||
      mng_setcb_getcanvasline(h, CanvasLine) || mng_setcb_refresh(h, Refresh) ||
      mng_setcb_gettickcount(h, Ticks) || mng_setcb_settimer(h, Timer))
    return false;
  const mng_retcode rc = mng_readdisplay(h);
  if (rc != MNG_NOERROR && rc != MNG_NEEDTIMERWAIT) return false;
  if (state.refused || !state.drawn || state.canvas.empty()) return false;
  if (!AllocatePicture(out, state.width, state.height, true)) return false;
  for (int y = 0; y < state.height; ++y) {
    const BYTE* src = state.canvas.data() + static_cast<std::size_t>(state.width) * 4 * y;
    BYTE* dst = PixelRow(*out, y);
    BYTE* a = AlphaRow(*out, y);
    for (int x = 0; x < state.width; ++x) {
      dst[3 * x] = src[4 * x];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
      a[x] = src[4 * x + 3];
    }
  }
  DropOpaqueAlpha(out);
  return true;
}

} // namespace platform::imaging
