#include "storage/storage.h"

#include "platform/base/encoding.h"
#include "storage/settings.h"
#include "storage/string_utils.h"

#include <atomic>
#include <new>
#include <vector>

namespace storage_detail {

StorageHandle NextStorageHandle() {
  // Handle values of all storages come from one sequence, so a value given out by one storage
  // is never valid in another. They start well away from the failure codes.
  static std::atomic<StorageHandle> next{0x10000};
  return next.fetch_add(1);
}

// --- Wildcards -------------------------------------------------------------------------------

namespace {

template <class Traits> typename Traits::Char Fold(typename Traits::Char c, bool caseSensitive) {
  return caseSensitive ? c : Traits::Upper(c);
}

// Whether the pattern element at p (not "*") accepts c; length receives the element's length.
template <class Traits>
bool MatchElement(typename Traits::View pattern, std::size_t p, typename Traits::Char c,
                  bool caseSensitive, std::size_t& length) {
  using Char = typename Traits::Char;
  const Char pc = pattern[p];
  length = 1;
  if (pc == Char('?')) return true;
  if (pc == Char('#')) return c >= Char('0') && c <= Char('9');
  if (pc != Char('[')) {
    return Fold<Traits>(pc, caseSensitive) == Fold<Traits>(c, caseSensitive);
  }
  std::size_t start = p + 1;
  bool negate = false;
  if (start < pattern.size() && pattern[start] == Char('!')) {
    negate = true;
    ++start;
  }
  std::size_t close = start;
  while (close < pattern.size() && pattern[close] != Char(']')) ++close;
  if (close >= pattern.size()) return false; // unclosed set: matches nothing
  length = close - p + 1;
  const Char folded = Fold<Traits>(c, caseSensitive);
  bool member = false;
  for (std::size_t i = start; i < close; ++i) {
    const Char low = Fold<Traits>(pattern[i], caseSensitive);
    // A member's own character counts before a range that starts with it is looked at.
    if (folded == low) {
      member = true;
      break;
    }
    if (i + 1 < close && pattern[i + 1] == Char('-')) {
      if (i + 2 >= close) return false; // a range without its upper bound fails where it is reached
      const Char high = Fold<Traits>(pattern[i + 2], caseSensitive);
      if (folded >= low && folded <= high) {
        member = true;
        break;
      }
      i += 2;
    }
  }
  return member != negate;
}

} // namespace

template <class Traits>
bool MatchWildcardT(typename Traits::View name, typename Traits::View pattern, bool caseSensitive) {
  using Char = typename Traits::Char;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t n = 0, p = 0;
  std::size_t starPattern = kNone, starName = 0;
  // Every element but "*" takes exactly one character, so backtracking to the last "*" is
  // enough, and the work is bounded by the product of the two lengths.
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == Char('*')) {
      starPattern = ++p;
      starName = n;
      continue;
    }
    std::size_t length = 1;
    if (p < pattern.size() && MatchElement<Traits>(pattern, p, name[n], caseSensitive, length)) {
      p += length;
      ++n;
      continue;
    }
    if (starPattern == kNone) return false;
    p = starPattern;
    n = ++starName;
  }
  while (p < pattern.size() && pattern[p] == Char('*')) ++p;
  return p == pattern.size();
}

template bool MatchWildcardT<WideNames>(std::u16string_view, std::u16string_view, bool);
template bool MatchWildcardT<NarrowNames>(std::string_view, std::string_view, bool);

// --- Record operations -------------------------------------------------------------------------

template <class Traits> int BasicStorage<Traits>::WriteSettings(View name, unfs::Settings& record) {
  if (!IsOpen()) return kStorageNotOpen;
  const StorageHandle handle = this->OpenFile(name, GENERIC_WRITE, CREATE_ALWAYS);
  if (handle < 0) return kStorageCannotOpen;
  record.GetBuffer(0);
  const std::uint8_t* data = record.GetRecordData();
  const std::size_t size = record.GetRecordSize();
  std::size_t written = 0;
  while (written < size) {
    const std::size_t chunk = std::min<std::size_t>(size - written, 0x40000000u);
    const DWORD n = this->Write(handle, data + written, static_cast<DWORD>(chunk));
    written += n;
    if (n != chunk) break;
  }
  if (written < size) {
    DiscardHandle(handle);
    return kStorageWriteFailed;
  }
  return this->CloseHandle(handle) ? kStorageOk : kStorageCloseFailed;
}

template <class Traits> int BasicStorage<Traits>::ReadSettings(View name, unfs::Settings& record) {
  if (!IsOpen()) return kStorageNotOpen;
  const StorageHandle handle = this->OpenFile(name, GENERIC_READ, OPEN_EXISTING);
  if (handle < 0) {
    record.SetMode(0);
    return kStorageCannotOpen;
  }
  const UINT64 size = this->GetSize(handle);
  if (size == 0) {
    this->CloseHandle(handle);
    return kStorageNotOpen;
  }
  // A record is below 4 GiB; the entry is read whole before the record is touched.
  std::vector<std::uint8_t> bytes;
  bool whole = size <= 0xFFFFFFFFu;
  if (whole) {
    try {
      bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      whole = false; // read as a failed read: the record stays as it was
    }
    std::size_t done = 0;
    while (whole && done < bytes.size()) {
      const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 0x40000000u);
      const DWORD n = this->Read(handle, bytes.data() + done, static_cast<DWORD>(chunk));
      if (n == 0) break;
      done += n;
    }
    whole = whole && done == bytes.size();
  }
  this->CloseHandle(handle);
  if (!whole) return kStorageNotContainer;
  record.LoadFromMemory(bytes.data(), bytes.size());
  return kStorageOk;
}

template <class Traits> void BasicStorage<Traits>::DiscardHandle(StorageHandle handle) {
  this->CloseHandle(handle);
}

template <class Traits>
typename BasicStorage<Traits>::String BasicStorage<Traits>::FromAnsi(std::string_view text) {
  if constexpr (Traits::kWide)
    return MultiByteToWString(text, platform::CP_ACP);
  else
    return String(text);
}

template <class Traits> std::string BasicStorage<Traits>::ToAnsi(View text) {
  if constexpr (Traits::kWide)
    return WStringToMultiByte(text, platform::CP_ACP);
  else
    return std::string(text);
}

template class BasicStorage<WideNames>;
template class BasicStorage<NarrowNames>;

} // namespace storage_detail
