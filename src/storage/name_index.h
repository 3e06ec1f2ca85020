#pragma once
// NameIndex: the names of a container's entries, looked up without an allocation per name or per
// look-up. An open-addressing table (linear probing, at most half full) whose slots hold a name's
// hash, one entry that has that name and a view of that entry's own name, which is the key (a
// look-up compares names without touching the entry): an entry must leave the index before its
// name changes or it goes. A folded index matches names by their units in
// folded case (Traits::FoldedChar) and counts the entries of each folded name; an exact one
// matches them unit for unit.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace storage_detail {

template <class Traits, class Entry, bool kFolded> class NameIndex {
public:
  using Char = typename Traits::Char;
  using View = typename Traits::View;

  struct Slot {
    std::size_t hash = 0;
    Entry* entry = nullptr; // null: the slot is empty
    const Char* key = nullptr;
    std::uint32_t keySize = 0;
    std::uint32_t count = 0; // the caller's count of entries with the name

    View Key() const { return View(key, keySize); }
    // The entry the slot finds from now on; its name is the slot's name.
    void Set(Entry* found) {
      entry = found;
      key = found->name->data();
      keySize = static_cast<std::uint32_t>(found->name->size());
    }
  };

  void Clear() {
    slots_.clear();
    size_ = 0;
  }

  // Room for count names without growing.
  void Reserve(std::size_t count) {
    if (count * 2 > slots_.size()) Rehash(count * 2);
  }

  // Whether two names are the same name for this index.
  static bool Same(View a, View b) {
    if constexpr (!kFolded) {
      return a == b;
    } else {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (Traits::FoldedChar(a[i]) != Traits::FoldedChar(b[i])) return false;
      return true;
    }
  }

  // The slot of the name, or null.
  Slot* Find(View name) {
    if (size_ == 0) return nullptr;
    const std::size_t hash = Hash(name);
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      Slot& slot = slots_[i];
      if (!slot.entry) return nullptr;
      if (slot.hash == hash && Same(slot.Key(), name)) return &slot;
    }
  }

  // The slot of the name; when there is none, a new one (count 0) that the caller sets at once
  // to an entry of that name. Slots found before may move.
  Slot& Insert(View name) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const std::size_t hash = Hash(name);
    std::size_t i = hash & Mask();
    for (; slots_[i].entry; i = (i + 1) & Mask()) {
      if (slots_[i].hash == hash && Same(slots_[i].Key(), name)) return slots_[i];
    }
    ++size_;
    slots_[i].hash = hash;
    slots_[i].count = 0;
    return slots_[i];
  }

  // Empties a slot that Find or Insert gave; the slots behind it move up to keep every name
  // reachable from its home slot.
  void Erase(Slot& erased) {
    std::size_t hole = static_cast<std::size_t>(&erased - slots_.data());
    for (std::size_t i = (hole + 1) & Mask(); slots_[i].entry; i = (i + 1) & Mask()) {
      // A slot may fill the hole when its home does not lie cyclically in (hole, i].
      const std::size_t home = slots_[i].hash & Mask();
      if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = Slot();
    --size_;
  }

private:
  static std::size_t Hash(View name) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    const auto mix = [&h](std::uint64_t word) {
      h = (h ^ word) * 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    };
    if constexpr (kFolded) {
      for (Char c : name)
        mix(static_cast<std::make_unsigned_t<Char>>(Traits::FoldedChar(c)));
    } else {
      // Eight bytes of the name at a time.
      const char* bytes = reinterpret_cast<const char*>(name.data());
      std::size_t left = name.size() * sizeof(Char);
      for (; left >= 8; bytes += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        mix(word);
      }
      std::uint64_t word = 0;
      std::memcpy(&word, bytes, left);
      mix(word);
    }
    h ^= h >> 29;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }

  std::size_t Mask() const { return slots_.size() - 1; }

  // Capacity: the next power of two at or above want.
  void Rehash(std::size_t want) {
    std::size_t capacity = 16;
    while (capacity < want) capacity *= 2;
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (!slot.entry) continue;
      std::size_t i = slot.hash & Mask();
      while (slots_[i].entry) i = (i + 1) & Mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

} // namespace storage_detail
