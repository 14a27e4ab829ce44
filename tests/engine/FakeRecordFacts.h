#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/RecordFacts.h"

namespace zelvaret::test {

// Record facts from tables: everything a record names exists and may be
// used, except what a test lists here.
class FakeRecordFacts final : public RecordFacts {
  public:
    std::map<std::string, PathState> programs;  // by the command line asked about
    std::map<std::pair<std::string, std::string>, PathState> documents;  // document, directory
    std::map<std::string, PathState> files;
    std::set<std::string> missingDirectories;
    std::set<std::string> unlistedConditionFiles;  // dir + name
    std::map<std::string, PanelState> panels;      // by applet file

    PathState program(std::string_view commandLine) override {
        return answer(programs, std::string(commandLine));
    }
    PathState document(std::string_view document, std::string_view directory) override {
        auto it = documents.find({std::string(document), std::string(directory)});
        return it == documents.end() ? PathState::Usable : it->second;
    }
    PathState file(const std::string& path) override { return answer(files, path); }
    bool directoryExists(const std::string& path) override {
        return !missingDirectories.contains(path);
    }
    bool conditionFileListed(const std::string& dir, const std::string& name) override {
        return !unlistedConditionFiles.contains(dir + name);
    }
    PanelState settingsPanel(std::string_view appletFile) override {
        auto it = panels.find(std::string(appletFile));
        return it == panels.end() ? PanelState::Available : it->second;
    }

  private:
    static PathState answer(const std::map<std::string, PathState>& table, const std::string& key) {
        auto it = table.find(key);
        return it == table.end() ? PathState::Usable : it->second;
    }
};

}  // namespace zelvaret::test
