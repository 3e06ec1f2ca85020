#pragma once
// The progress interface of the package reader and writer, and the arithmetic of a progress run.

#include <cstdint>

// Told by CResourcePackage how reading or writing goes. value is a byte count for the codes that
// count bytes (7, 3, 20, 8, 10), 0 for the codes that carry nothing (9, 4, 5, 103), and for the
// codes that name a file or a resource (1, 2, 100, 102, 104, 6) the address of a NUL-terminated
// UTF-16 text that is valid only during the call (ResourceProgressText reads it).
//
// Codes of the reader: 7 a run begins (value = total bytes), 3 a chunk was written (value =
// its bytes), 9 the run ended well. The reader ignores the answer; the writer stops when the
// answer is not 0.
class IResManagerNotify {
public:
  virtual ~IResManagerNotify() = default;
  virtual int OnResourceProgress(int code, std::intptr_t value) = 0;
};

// The text carried by a code that names a file or a resource.
inline const char16_t* ResourceProgressText(std::intptr_t value) {
  return reinterpret_cast<const char16_t*>(value);
}

// done x 100 / total in 64 bits, at most 100; 0 when total is 0.
inline int ResourceProgressPercent(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 0;
  if (done >= total) return 100;
  if (done <= UINT64_MAX / 100) return static_cast<int>(done * 100 / total);
  // Only beyond 2^57 bytes: total / 100 is not 0 here, and the quotient is kept below 100.
  const std::uint64_t p = done / (total / 100);
  return static_cast<int>(p < 99 ? p : 99);
}

// Follows one progress run of the reader (7, 3..., 9), as the splash window shows it.
class CResourceProgressRun {
public:
  // Applies one code; answers the percentage after it.
  int Apply(int code, std::intptr_t value) {
    switch (code) {
    case 7:
      total_ = static_cast<std::uint64_t>(value < 0 ? 0 : value);
      done_ = 0;
      running_ = true;
      break;
    case 3:
      if (value > 0) done_ += static_cast<std::uint64_t>(value);
      break;
    case 9:
      running_ = false;
      break;
    default:
      break;
    }
    return Percent();
  }
  int Percent() const { return ResourceProgressPercent(done_, total_); }
  bool IsRunning() const { return running_; }
  std::uint64_t Done() const { return done_; }
  std::uint64_t Total() const { return total_; }

private:
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  bool running_ = false;
};
