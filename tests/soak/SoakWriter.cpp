// The writer that the kill soak (kill_soak.py) kills at random moments, and
// its checker.
//
//   zelvaret_soak_writer write DIR   removes the leftovers of killed writes
//                                    from DIR as the program's start does,
//                                    then writes DIR/Event.dat again and
//                                    again, each time the next generation
//                                    of 10,000 records
//   zelvaret_soak_writer check DIR   exit 0 when DIR/Event.dat is one whole
//                                    generation, byte for byte; 1 otherwise
//   zelvaret_soak_writer clean DIR   only the start's removal of leftovers
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/DataFileFormat.h"

namespace {

constexpr int kRecords = 10000;

std::string generationBytes(long generation) {
    std::vector<zelvaret::EventRecord> records(kRecords);
    for (int row = 0; row < kRecords; ++row) {
        zelvaret::EventRecord& record = records[static_cast<std::size_t>(row)];
        record[0] = "generation " + std::to_string(generation);
        record[1] = "/usr/bin/";
        record[2] = "program" + std::to_string(row);
        record[3] = "--option " + std::to_string(row * generation);
        record[15] = "Event";
    }
    return zelvaret::formatDataFile(records);
}

int write(const std::string& dir) {
    zelvaret::removeLeftoverTemporaries(dir);
    const std::string path = dir + "/Event.dat";
    for (long generation = 1;; ++generation) {
        zelvaret::Status written = zelvaret::writeFileAtomically(path, generationBytes(generation),
                                                                 zelvaret::kPrivateWhenNew);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.error().description.c_str());
            return 1;
        }
    }
}

int check(const std::string& dir) {
    std::ifstream in(dir + "/Event.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string prefix = "generation ";
    if (!bytes.starts_with(prefix)) {
        std::fprintf(stderr, "not a generation: %zu bytes\n", bytes.size());
        return 1;
    }
    const long generation = std::stol(bytes.substr(prefix.size(), 20));
    if (bytes != generationBytes(generation)) {
        std::fprintf(stderr, "generation %ld is not whole (%zu bytes)\n", generation, bytes.size());
        return 1;
    }
    std::printf("%ld\n", generation);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelvaret_soak_writer write|check|clean DIR\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "write") return write(argv[2]);
    if (command == "check") return check(argv[2]);
    if (command == "clean") return zelvaret::removeLeftoverTemporaries(argv[2]) >= 0 ? 0 : 1;
    return 2;
}
