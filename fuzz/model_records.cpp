// Loads a normal and a pressed state holding every text, interaction, window, page, control and
// media record, and a sound and a timer record, from arbitrary record bytes; saves what was
// read, checks that reading that again saves the same bytes, and asks the records for what
// their users derive from them.
#include "model/object_state.h"
#include "model/prt_control.h"
#include "model/prt_media.h"
#include "model/prt_text.h"
#include "model/prt_window.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTypes[] = {5,  8,  9,  11, 15, 18, 19, 20, 21, 22, 25,
                          26, 29, 31, 33, 34, 35, 36, 40, 42, 43, 44};

using Bytes = std::vector<std::uint8_t>;

void Declare(CObjectStateBase& state) {
  for (int type : kTypes) state.AddProperty(type, 43);
}

Bytes BytesOf(const unfs::Settings& record) {
  return Bytes(record.GetRecordData(), record.GetRecordData() + record.GetRecordSize());
}

Bytes Save(CObjectStateBase& state, CObjectStateBase* base) {
  unfs::Settings record;
  state.Serialize(0xFFFFFF, record, 1, base);
  return BytesOf(record);
}

void Load(CObjectStateBase& state, const Bytes& bytes, CObjectStateBase* base) {
  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  state.Serialize(0xFFFFFF, record, 0, base);
}

template <class Record> Bytes RoundTrip(const Bytes& bytes) {
  Record first;
  unfs::Settings in;
  in.LoadFromMemory(bytes.data(), bytes.size());
  first.Serialize(0xFFFFFF, in, 0);
  unfs::Settings out;
  first.Serialize(0xFFFFFF, out, 1);
  Bytes saved = BytesOf(out);
  Record second;
  unfs::Settings again;
  again.LoadFromMemory(saved.data(), saved.size());
  second.Serialize(0xFFFFFF, again, 0);
  unfs::Settings out2;
  second.Serialize(0xFFFFFF, out2, 1);
  if (BytesOf(out2) != saved) std::abort();
  return saved;
}

// What the window layer, the controls and the timer ask of the records.
void Exercise(CObjectStateBase& state) {
  if (auto* size = dynamic_cast<CPrtWndSize*>(state.GetProperty(20))) {
    auto* position = dynamic_cast<CPrtWndPosition*>(state.GetProperty(21));
    ComputeMenuWindowPlacement(*size, position, SIZE{640, 480}, SIZE{1280, 1024},
                               WindowFrame{4, 30, 4, 4});
  }
  if (auto* style = dynamic_cast<CPrtWndMainStyle*>(state.GetProperty(19))) {
    style->GetWindowStyle();
  }
  auto* frame = dynamic_cast<CPrtBaseWndStyle*>(state.GetProperty(26));
  if (auto* edit = dynamic_cast<CPrtEditCtrl*>(state.GetProperty(25))) {
    edit->GetEditStyle(dynamic_cast<CPrtText*>(state.GetProperty(5)), frame);
  }
  if (auto* list = dynamic_cast<CPrtListBox*>(state.GetProperty(44))) {
    list->GetWindowStyle(frame);
    CLocalizeList texts;
    list->CollectLocalizable(texts);
  }
  if (auto* flash = dynamic_cast<CPrtFlashGeneral*>(state.GetProperty(8))) {
    CPrtFlashGeneral::ToAlignMode(flash->alignment);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  CObjectStateBase normal(1), pressed(3);
  Declare(normal);
  Declare(pressed);
  Load(normal, input, nullptr);
  Load(pressed, input, &normal);

  const Bytes savedNormal = Save(normal, nullptr);
  const Bytes savedPressed = Save(pressed, &normal);
  CObjectStateBase normal2(1), pressed2(3);
  Declare(normal2);
  Declare(pressed2);
  Load(normal2, savedNormal, nullptr);
  Load(pressed2, savedPressed, &normal2);
  if (Save(normal2, nullptr) != savedNormal) std::abort();
  Exercise(pressed2);

  RoundTrip<CPrtSoundGeneral>(input);
  const Bytes timer = RoundTrip<CPrtTimerGeneral>(input);
  CPrtTimerGeneral reread;
  unfs::Settings record;
  record.LoadFromMemory(timer.data(), timer.size());
  reread.Serialize(0xFFFFFF, record, 0);
  const INT64 interval = reread.GetIntervalMilliseconds();
  // A refused (negative) interval answers 0; any other lies within the bounds.
  if (interval != 0 && (interval < CPrtTimerGeneral::kMinimumInterval ||
                        interval > CPrtTimerGeneral::kMaximumInterval)) {
    std::abort();
  }
  return 0;
}
