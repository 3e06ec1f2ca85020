// Loads a normal and a mouse-over state holding every drawing record from arbitrary record
// bytes (the over state relative to the normal one), saves both, checks that saving what was
// read back gives the same bytes, and runs the painters and geometry queries on what was read.
//
// The check starts from bytes that were written once: input bytes may hold what the stored form
// cannot carry. A position record stores its flags under the key of its fourth double, after it,
// so a reader gets the flags' bytes in the double's low half and keeps the high half it had; a
// fourth double read from an input whose key holds only that double is written, but never read
// back. Saving what a saved record reads back must give the same bytes again.
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "model/object_state.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTypes[] = {1, 2, 3, 4, 6, 7, 13, 14, 16, 17, 27, 28, 30, 10003};

void Declare(CObjectStateBase& state) {
  for (int type : kTypes) state.AddProperty(type, 3);
}

std::vector<std::uint8_t> Save(CObjectStateBase& state, CObjectStateBase* base) {
  unfs::Settings record;
  state.Serialize(0xFFFFFF, record, 1, base);
  return std::vector<std::uint8_t>(record.GetRecordData(),
                                   record.GetRecordData() + record.GetRecordSize());
}

void Load(CObjectStateBase& state, const std::vector<std::uint8_t>& bytes, CObjectStateBase* base) {
  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  state.Serialize(0xFFFFFF, record, 0, base);
}

// Runs what the object layer asks of the records of a state.
void Exercise(CObjectStateBase& state) {
  CLxDib target(LxCreateDib32(nullptr, 6, 4, 0));
  if (auto* fill = dynamic_cast<CPrtFlooding*>(state.GetProperty(3))) {
    fill->SetState(1);
    const RECT rect{1, 1, 5, 3};
    fill->Paint(target, &rect);
  }
  if (auto* effects = dynamic_cast<CPrtEffects*>(state.GetProperty(27))) {
    effects->SetState(1);
    effects->Apply(target);
  }
  if (auto* line = dynamic_cast<CPrtLine*>(state.GetProperty(2))) {
    double d[4];
    line->GetCapMetrics(1, &d[0], &d[1], &d[2], &d[3]);
    line->GetCapMetrics(0, &d[0], &d[1], &d[2], &d[3]);
  }
  if (auto* shadow = dynamic_cast<CPrtShadow*>(state.GetProperty(6))) {
    shadow->SetState(1);
    HBITMAP copy = LxCreateDib32(nullptr, 6, 4, 255);
    CLxDib combined(shadow->Render(copy, 1));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> input(data, data + size);
  CObjectStateBase normal(1), over(2);
  Declare(normal);
  Declare(over);
  Load(normal, input, nullptr);
  Load(over, input, &normal);

  CObjectStateBase normal2(1), over2(2);
  Declare(normal2);
  Declare(over2);
  Load(normal2, Save(normal, nullptr), nullptr);
  Load(over2, Save(over, &normal), &normal2);

  const std::vector<std::uint8_t> savedNormal = Save(normal2, nullptr);
  const std::vector<std::uint8_t> savedOver = Save(over2, &normal2);
  CObjectStateBase normal3(1), over3(2);
  Declare(normal3);
  Declare(over3);
  Load(normal3, savedNormal, nullptr);
  Load(over3, savedOver, &normal3);
  if (Save(normal3, nullptr) != savedNormal) std::abort();

  Exercise(over3);
  return 0;
}
