#pragma once
// Sets an environment variable (or removes it, for a null value) for the life of the object and
// then puts back what was there.

#include <optional>
#include <string>

namespace test_common {

class ScopedEnv {
public:
  ScopedEnv(std::string name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

} // namespace test_common
