#pragma once

#include <string>

namespace zelvaret {

// The values of the settings file's section "zelvaret", as the program holds
// them between getSetup and writeSetup. Defaults are those of a missing key.
struct Settings {
    std::string windowStyle;
    std::string dataFilePath;
    std::string dataFileName;
    std::string errorMessage;
    std::string editFontName;
    std::string editFontSize;
    std::string pwdMessage1;
    std::string pwdMessage2;
    int keyTranslate = 0;
    int keepLog = 0;
    std::string stopHelp;  // read, never written
    int checkFreq = 250;   // held between 100 and 1000
    int yieldToOthers = 0;
    int eventSort = 3;
};

}  // namespace zelvaret
