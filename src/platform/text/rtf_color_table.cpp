/*
 * Gathers one colour at a time in a scratch triple, stores it as an entry at each EndEntry, and
 * looks entries up by their order of arrival.
 */
#include "platform/text/rtf_color_table_p.h"

#include <algorithm>

namespace platform::rtf {

void ColorTable::Begin() {
  std::fill(std::begin(rgb_), std::end(rgb_), 0);
  set_ = false;
}

void ColorTable::SetComponent(int component, int value) {
  if (component < 0 || component > 2) return;
  rgb_[component] = std::clamp(value, 0, 255);
  set_ = true;
}

void ColorTable::EndEntry() {
  Entry e;
  if (set_) {
    e.color = QColor(rgb_[0], rgb_[1], rgb_[2]);
    e.automatic = false;
  }
  entries_.push_back(e);
  Begin();
}

std::optional<QColor> ColorTable::Color(int index) const {
  // Number 0 gives no colour, even when the first entry has components.
  if (index <= 0 || index >= static_cast<int>(entries_.size())) return std::nullopt;
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  if (e.automatic) return std::nullopt;
  return e.color;
}

} // namespace platform::rtf
