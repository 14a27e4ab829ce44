#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvaret {

// A file list's pattern: one or more wildcard patterns separated by
// semicolons ("*.exe;*.com"). "*" stands for any run of characters, "?" for
// one; letters match without regard to case, and "*.*" matches every name,
// also one without a dot.
class FilePattern {
  public:
    explicit FilePattern(std::string_view patterns);

    bool matches(std::string_view name) const;

  private:
    std::vector<std::string> patterns_;
};

}  // namespace zelvaret
