#pragma once

#include <optional>
#include <string_view>

#include "core/Host.h"

namespace zelvaret {

// A host for a benchmark over a file that is there: it answers nothing and
// counts every question or error, which the benchmark reports as a failure.
class QuietHost final : public Host {
  public:
    bool askYesNo(std::string_view, std::string_view, DefaultButton) override {
        ++unexpected;
        return false;
    }
    Answer askYesNoCancel(std::string_view, std::string_view) override {
        ++unexpected;
        return Answer::Cancel;
    }
    void setStatusLine(std::string_view) override {}
    void showErrorLine(std::string_view) override { ++unexpected; }
    std::optional<PickedFile> pickFile(const FilePickRequest&) override {
        ++unexpected;
        return std::nullopt;
    }
    void showAlarm(int) override {}
    void endProgram() override {}
    void setBusy(bool) override {}
    int unexpected = 0;
};

}  // namespace zelvaret
