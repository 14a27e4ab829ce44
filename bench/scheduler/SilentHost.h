#pragma once

#include <optional>
#include <string_view>

#include "core/Host.h"

namespace zelvaret::bench {

// A host for benchmarks: every question is answered Yes (Cancel for the
// three-way one), nothing is shown.
class SilentHost final : public Host {
  public:
    bool askYesNo(std::string_view, std::string_view, DefaultButton) override { return true; }
    Answer askYesNoCancel(std::string_view, std::string_view) override { return Answer::Cancel; }
    void setStatusLine(std::string_view) override {}
    void showErrorLine(std::string_view) override {}
    std::optional<PickedFile> pickFile(const FilePickRequest&) override { return std::nullopt; }
    void showAlarm(int) override {}
    void endProgram() override {}
    void setBusy(bool) override {}
};

}  // namespace zelvaret::bench
