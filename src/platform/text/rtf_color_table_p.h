#pragma once
// The colours an RTF document defines (\colortbl), by number. An entry without components is
// the automatic colour.

#include <QColor>
#include <optional>
#include <vector>

namespace platform::rtf {

class ColorTable {
public:
  // \colortbl: the components read so far are dropped (the entries stay).
  void Begin();
  // \red, \green, \blue (component 0, 1, 2) of the entry being read.
  void SetComponent(int component, int value);
  // The ';' that ends an entry.
  void EndEntry();
  // The colour of the number; none for the automatic colour and numbers not defined.
  std::optional<QColor> Color(int index) const;

private:
  struct Entry {
    QColor color;
    bool automatic = true;
  };
  std::vector<Entry> entries_;
  int rgb_[3] = {0, 0, 0};
  bool set_ = false;
};

} // namespace platform::rtf
