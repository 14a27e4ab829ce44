// The virtual keyboard's keymap: the text compiles with xkbcommon as the
// compositor compiles it, each key types its character (the shifted level
// its capital), keys never move as the keymap grows, and a full keymap
// takes nothing.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "platform/wayland/GrowingKeymap.h"

namespace zelvaret::wayland {
namespace {

// One deleter serves three unique_ptr types; the pointer type picks the overload. xkbcommon
// objects are reference counted, so each is given back with its own unref.
struct XkbDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
};

// The character the compiled keymap types at a position.
class CompiledKeymap {
  public:
    // The initialisers run in the order the members are declared, so context_ has to stay declared
    // before keymap_, which is compiled in it. Destruction runs the other way round: the keymap
    // goes first.
    explicit CompiledKeymap(const GrowingKeymap& keymap)
        : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)),
          keymap_(xkb_keymap_new_from_string(context_.get(), keymap.text().c_str(),
                                             XKB_KEYMAP_FORMAT_TEXT_V1,
                                             XKB_KEYMAP_COMPILE_NO_FLAGS)) {}
    // xkbcommon returns null for text it cannot compile. Assert this before calling typed or
    // modifierMaskOf, which build a state from the keymap.
    bool compiled() const { return keymap_ != nullptr; }

    // Each call makes a fresh state, so no modifier is left over from an earlier call. Shift is
    // set as a depressed modifier mask, without pressing a Shift key, which keeps this check apart
    // from that of the modifier keys.
    char32_t typed(GrowingKeymap::Position position) const {
        std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap_.get()));
        const std::uint32_t mods = position.shifted ? GrowingKeymap::kShiftMask : 0;
        xkb_state_update_mask(state.get(), mods, 0, 0, 0, 0, 0);
        return xkb_state_key_get_utf32(state.get(), position.keycode);
    }

    // The opposite way to typed: the key itself is pressed, and the modifiers that xkbcommon then
    // holds as depressed are read back.
    std::uint32_t modifierMaskOf(GrowingKeymap::Position position) const {
        std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap_.get()));
        xkb_state_update_key(state.get(), position.keycode, XKB_KEY_DOWN);
        return xkb_state_serialize_mods(state.get(), XKB_STATE_MODS_DEPRESSED);
    }

  private:
    std::unique_ptr<xkb_context, XkbDeleter> context_;
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap_;
};

TEST(GrowingKeymapTest, EachCharacterIsTypedByItsKey) {
    GrowingKeymap keymap;
    // The mix is deliberate: case pairs, spacing accents that must not come out as dead keys,
    // several scripts, and a no-break space at the end that must not turn into a plain space.
    const std::u32string text = U"aZ 1!^`´¨~éÉ€ßñЖжΩ中✓\u00A0";
    std::vector<std::uint32_t> keysyms;
    for (char32_t c : text) keysyms.push_back(xkb_utf32_to_keysym(c));
    ASSERT_TRUE(keymap.add(keysyms));
    CompiledKeymap compiled(keymap);
    ASSERT_TRUE(compiled.compiled()) << keymap.text();
    for (char32_t c : text) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        auto position = keymap.find(xkb_utf32_to_keysym(c));
        ASSERT_TRUE(position);
        EXPECT_GE(position->keycode, GrowingKeymap::kFirstKeycode);
        EXPECT_LE(position->keycode, GrowingKeymap::kLastKeycode);
        // The round trip: character to keysym, keysym to position, and position back to a
        // character through the compiled text.
        EXPECT_EQ(compiled.typed(*position), c);
    }
    // Case partners share a key: Shift held around the small letter types the capital.
    EXPECT_EQ(keymap.find(XKB_KEY_a)->keycode, keymap.find(XKB_KEY_A)->keycode);
    EXPECT_TRUE(keymap.find(XKB_KEY_A)->shifted);
    EXPECT_EQ(keymap.find(xkb_utf32_to_keysym(U'ж'))->keycode,
              keymap.find(xkb_utf32_to_keysym(U'Ж'))->keycode);
}

TEST(GrowingKeymapTest, TheModifierKeysSetTheirModifiers) {
    GrowingKeymap keymap;
    // Nothing was added before compiling, so the modifier keys must be part of an empty keymap.
    CompiledKeymap compiled(keymap);
    ASSERT_TRUE(compiled.compiled()) << keymap.text();
    const struct {
        std::uint32_t keysym;
        std::uint32_t mask;
    } cases[] = {
        {XKB_KEY_Shift_L, GrowingKeymap::kShiftMask},
        {XKB_KEY_Control_L, GrowingKeymap::kControlMask},
        {XKB_KEY_Alt_L, GrowingKeymap::kMod1Mask},
        {XKB_KEY_Super_L, GrowingKeymap::kMod4Mask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keysym);
        auto position = keymap.find(c.keysym);
        ASSERT_TRUE(position);
        EXPECT_FALSE(position->shifted);
        EXPECT_EQ(compiled.modifierMaskOf(*position), c.mask);
        // The static table must agree with what the compiled keymap does, or a sender that relies
        // on it would announce the wrong modifiers.
        EXPECT_EQ(GrowingKeymap::modifierOf(c.keysym), c.mask);
    }
}

TEST(GrowingKeymapTest, KeysKeepTheirCodesAsTheKeymapGrows) {
    GrowingKeymap keymap;
    ASSERT_TRUE(keymap.add({XKB_KEY_e, XKB_KEY_eacute, XKB_KEY_EuroSign}));
    const auto e = keymap.find(XKB_KEY_e);
    const auto eacute = keymap.find(XKB_KEY_eacute);
    const auto euro = keymap.find(XKB_KEY_EuroSign);
    // The generation tells whether the keymap has changed since it was last sent, so it must stay
    // put when add finds every keysym present and rise when one is new.
    const std::uint64_t generation = keymap.generation();

    ASSERT_TRUE(keymap.add({XKB_KEY_e, XKB_KEY_EuroSign}));
    EXPECT_EQ(keymap.generation(), generation) << "nothing new: the sent keymap still holds";

    ASSERT_TRUE(keymap.add({XKB_KEY_Cyrillic_zhe, XKB_KEY_dead_acute, XKB_KEY_Return}));
    EXPECT_GT(keymap.generation(), generation);
    EXPECT_EQ(keymap.find(XKB_KEY_e), e);
    EXPECT_EQ(keymap.find(XKB_KEY_eacute), eacute);
    EXPECT_EQ(keymap.find(XKB_KEY_EuroSign), euro);
    // A new key must take a code of its own; reusing that of e would change what an already placed
    // key types.
    EXPECT_NE(keymap.find(XKB_KEY_Cyrillic_zhe)->keycode, e->keycode);
}

TEST(GrowingKeymapTest, AFullKeymapTakesNothingAndStaysAsItWas) {
    GrowingKeymap keymap;
    std::vector<std::uint32_t> fill;
    // CJK ideographs have no case partner: one key each.
    for (std::size_t i = 0; i < keymap.freeKeys(); ++i)
        fill.push_back(xkb_utf32_to_keysym(static_cast<char32_t>(0x4E00 + i)));
    ASSERT_TRUE(keymap.add(fill));
    EXPECT_EQ(keymap.freeKeys(), 0u);
    const std::uint64_t generation = keymap.generation();
    const std::string text = keymap.text();
    // One keysym more than fits. The checks below show that the refused add leaves the generation,
    // the text and the lookup untouched.
    EXPECT_FALSE(keymap.add({XKB_KEY_eacute}));
    EXPECT_EQ(keymap.generation(), generation);
    EXPECT_EQ(keymap.text(), text);
    EXPECT_FALSE(keymap.find(XKB_KEY_eacute));
    CompiledKeymap compiled(keymap);
    ASSERT_TRUE(compiled.compiled());
    // The last key must work too. The characters run on from 0x4E00, so three keys would end at
    // 0x4E02, which is 0x4E00 + 3 - 1.
    EXPECT_EQ(compiled.typed(*keymap.find(fill.back())), 0x4E00 + fill.size() - 1);
}

TEST(GrowingKeymapTest, AFullKeymapStartsOverWithItsModifiers) {
    GrowingKeymap keymap;
    // Taken while the keymap is new, to be compared with the free keys after starting over.
    const std::size_t capacity = keymap.freeKeys();
    std::vector<std::uint32_t> fill;
    for (std::size_t i = 0; i < capacity; ++i)
        fill.push_back(xkb_utf32_to_keysym(static_cast<char32_t>(0x4E00 + i)));
    ASSERT_TRUE(keymap.add(fill));
    const std::uint64_t generation = keymap.generation();
    keymap.startOver();
    EXPECT_GT(keymap.generation(), generation) << "the new keymap must be sent";
    EXPECT_EQ(keymap.freeKeys(), capacity);
    EXPECT_FALSE(keymap.find(fill.front()));
    // The modifiers must be there without being added again, and further down they must still set
    // their masks.
    ASSERT_TRUE(keymap.find(XKB_KEY_Control_L));
    ASSERT_TRUE(keymap.add({XKB_KEY_eacute}));
    CompiledKeymap compiled(keymap);
    ASSERT_TRUE(compiled.compiled());
    EXPECT_EQ(compiled.typed(*keymap.find(XKB_KEY_eacute)), U'é');
    EXPECT_EQ(compiled.modifierMaskOf(*keymap.find(XKB_KEY_Control_L)),
              GrowingKeymap::kControlMask);
}

}  // namespace
}  // namespace zelvaret::wayland
