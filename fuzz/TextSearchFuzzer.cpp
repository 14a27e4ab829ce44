// The text search of the Multi conditions. Input: the text looked for, then
// the file's bytes, cut at the first NUL byte. The file is searched in pieces
// of many sizes; every size gives what a search of the whole file in memory
// gives (decoded as the search decodes it: UTF-16 after its mark, else UTF-8
// when the whole file is valid UTF-8 after a UTF-8 mark, else Windows-1252).

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/TextFileSearch.h"
#include "engine/WholeFileSearch.h"

using namespace zelvaret;

namespace {

const std::string& searchFile();

void removeSearchFile() {
    ::unlink(searchFile().c_str());
}

// One file for the whole run, rewritten for each input and removed at exit.
// (Kept in a pointer, so that it outlives the exit handler.)
const std::string& searchFile() {
    static const std::string* const path = [] {
        const char* dir = std::getenv("TMPDIR");
        auto* made =
            new std::string(std::string(dir != nullptr ? dir : "/tmp") + "/zelvaret-fuzz-XXXXXX");
        const int fd = ::mkstemp(made->data());
        if (fd < 0) fuzz::propertyBroken("a temporary file can be made", __FILE__, __LINE__);
        ::close(fd);
        std::atexit(removeSearchFile);
        return made;
    }();
    return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::inputParts(data, size, 2);
    const std::string_view text = parts[0];
    const std::string_view bytes = parts[1];
    {
        std::ofstream file(searchFile(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(static_cast<bool>(file));
    }
    const bool expected = test::wholeFileHolds(bytes, text);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                              std::size_t{64}, std::size_t{1} << 20})
        FUZZ_CHECK(fileHasLineContaining(searchFile(), text, chunk) == expected);
    return 0;
}
