#pragma once
// A writable, zero-filled character buffer bound to a string, for writers that fill a plain
// character array. The buffer holds n + 1 characters, so it stays terminated whatever the writer
// stores in the first n; on destruction the text up to the first NUL goes back to the string.

#include <cstddef>
#include <memory>
#include <string>

template <class CharT> class CTextBuffer {
public:
  // Binds the buffer to target and copies min(n, target.size()) characters of its text in.
  CTextBuffer(std::basic_string<CharT>& target, std::size_t n)
      : target_(&target), size_(n), buffer_(new CharT[n + 1]()) {
    const std::size_t copy = target.size() < n ? target.size() : n;
    target.copy(buffer_.get(), copy);
  }

  CTextBuffer(const CTextBuffer&) = delete;
  CTextBuffer& operator=(const CTextBuffer&) = delete;

  ~CTextBuffer() {
    if (target_) target_->assign(buffer_.get());
  }

  // The buffer for the writer: Size() characters plus the terminating NUL.
  CharT* Get() { return buffer_.get(); }
  const CharT* Get() const { return buffer_.get(); }
  std::size_t Size() const { return size_; }

  // Drops the binding: the string keeps its text when the buffer goes.
  void Unbind() { target_ = nullptr; }
  bool IsBound() const { return target_ != nullptr; }

private:
  std::basic_string<CharT>* target_;
  std::size_t size_;
  std::unique_ptr<CharT[]> buffer_;
};

using CTextBufferA = CTextBuffer<char>;
using CTextBufferW = CTextBuffer<char16_t>;
