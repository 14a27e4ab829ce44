// The key notation and the cutting of a keystroke text into pieces. A text is
// read or refused with failure 5, never anything else; what it types stays
// within the limit of key events, and every modifier pressed is released, the
// last pressed first. The pieces and their separators make up the text up to
// the last separator.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/KeyNotation.h"
#include "engine/KeystrokePieces.h"

using namespace zelvaret;

namespace {

void checkKeys(std::string_view text) {
    const Result<KeySequence> keys = parseKeyNotation(text);
    if (!keys) {
        FUZZ_CHECK(keys.error().number == kKeystrokesNotAccepted);
        return;
    }
    FUZZ_CHECK(keys.value().size() <= kMaxKeyEvents);
    std::vector<NamedKey> held;
    for (const KeyEvent& event : keys.value()) {
        if (event.action == KeyEvent::Action::Press) {
            FUZZ_CHECK(event.key.kind == Key::Kind::Named);
            held.push_back(event.key.named);
        } else if (event.action == KeyEvent::Action::Release) {
            FUZZ_CHECK(!held.empty() && event.key.kind == Key::Kind::Named &&
                       event.key.named == held.back());
            held.pop_back();
        }
    }
    FUZZ_CHECK(held.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::inputText(data, size);
    checkKeys(text);

    KeystrokePieces pieces(text);
    std::string rebuilt;
    for (KeystrokePieces::Piece piece = pieces.next(); piece.found; piece = pieces.next()) {
        FUZZ_CHECK(piece.pauseSeconds == 1 || piece.pauseSeconds == 10);
        FUZZ_CHECK(piece.text.find_first_of(",;") == std::string_view::npos);
        rebuilt += piece.text;
        rebuilt += piece.pauseSeconds == 10 ? ';' : ',';
        checkKeys(piece.text);
    }
    FUZZ_CHECK(rebuilt == text.substr(0, pieces.start()));
    FUZZ_CHECK(KeystrokePieces::hasSeparators(text) == !rebuilt.empty());
    return 0;
}
