#pragma once

// What the harnesses share: a check that stops the run with the broken
// property named (libFuzzer then keeps the input; the replay fails), and the
// cutting of one input into parts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace zelvaret::fuzz {

[[noreturn]] inline void propertyBroken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

// The input as text.
inline std::string_view inputText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at its first count - 1 NUL bytes into count parts (missing
// parts are empty; the last part keeps any further NUL bytes), so that a seed
// is easy to write by hand: "part one\0part two".
inline std::vector<std::string_view> inputParts(const std::uint8_t* data, std::size_t size,
                                                std::size_t count) {
    std::vector<std::string_view> parts(count);
    std::string_view rest = inputText(data, size);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t cut = rest.find('\0');
        parts[i] = rest.substr(0, cut);
        if (cut == std::string_view::npos) return parts;
        rest.remove_prefix(cut + 1);
    }
    parts[count - 1] = rest;
    return parts;
}

}  // namespace zelvaret::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? void() : ::zelvaret::fuzz::propertyBroken(#condition, __FILE__, __LINE__))

// The entry point every harness defines, as libFuzzer calls it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
