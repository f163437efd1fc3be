// key_translator.cpp -- keys through the bindings to the keyboard handler's bytes
#include "host/key_translator.h"

#include <bit>

void addBytes(KeyBytesList& list, const KeyBytes& b) {
    if (b.count && list.count < MAX_KEY_CHANGES) list.items[size_t(list.count++)] = b;
}

KeyId gameKeyOf(int action) {
    constexpr KeyId GAME_KEYS[GAME_ACTION_COUNT] = {
        KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_ESCAPE,
    };
    return action >= 0 && action < GAME_ACTION_COUNT ? GAME_KEYS[action] : KeyId(0);
}

static bool known(KeyId key) {
    return key < KEY_ID_LIMIT;
}

KeyTranslator::KeyTranslator(const Bindings& bindings) : fire(bindings.fire) {
    pressedAs.fill(NOT_PRESSED);
    for (int a = 0; a < ACTION_COUNT; ++a)
        for (const KeyChord& c : bindings.keys[size_t(a)]) chords.push_back({c, uint8_t(a)});
    // The player's keys for a game action replace its defaults: a freed default key would
    // otherwise send the game's own byte for that action.
    const Bindings defaults = defaultBindings();
    for (int a = 0; a < GAME_ACTION_COUNT; ++a)
        if (bindings.keys[size_t(a)] != defaults.keys[size_t(a)])
            for (const KeyChord& c : defaults.keys[size_t(a)])
                if (known(c.key)) silenced[c.key] = true;
}

int KeyTranslator::actionOf(KeyId key, uint8_t held) const {
    int best = -1, bestCount = -1;
    for (const BoundChord& b : chords) {
        if (b.chord.key != key || (b.chord.modifiers & ~held) != 0) continue;
        int count = std::popcount(b.chord.modifiers);
        if (count > bestCount) {
            best = b.action;
            bestCount = count;
        }
    }
    return best;
}

KeyBytes KeyTranslator::hold(KeyId key) {
    KeyBytes b = keyEventBytes(key, true);
    if (b.count) ++holders[key];
    return b;
}

KeyBytes KeyTranslator::letGo(KeyId key) {
    if (!known(key) || holders[key] == 0) return {};
    return --holders[key] ? KeyBytes{} : keyEventBytes(key, false);
}

KeyBytesList KeyTranslator::press(KeyId key, uint8_t modifiers, bool repeat) {
    KeyBytesList out;
    if (!known(key)) return out;
    uint8_t& as = pressedAs[key];
    // A repeat repeats what the press did: the same key's make again, no action twice.
    if (as != NOT_PRESSED) {
        if (as == OWN_KEY)
            addBytes(out, keyEventBytes(key, true));
        else if (as < GAME_ACTION_COUNT && !(as == ACTION_FIRE && fire == FIRE_TOGGLE))
            addBytes(out, keyEventBytes(gameKeyOf(as), true));
        return out;
    }
    int action = actionOf(key, modifiers);
    // A key held since before the window had focus is heard from its first repeat, but a
    // repeat never starts a window action or flips the fire latch.
    bool oncePerPress =
        action >= GAME_ACTION_COUNT || (action == ACTION_FIRE && fire == FIRE_TOGGLE);
    if (repeat && oncePerPress) return out;
    if (action < 0 && silenced[key]) return out;
    if (action < 0) {
        KeyBytes b = hold(key);
        if (b.count) as = OWN_KEY;
        addBytes(out, b);
        return out;
    }
    as = uint8_t(action);
    out.actions = uint16_t(1u << action);
    if (action == ACTION_FIRE && fire == FIRE_TOGGLE)
        addBytes(out, toggleFire());
    else if (action < GAME_ACTION_COUNT)
        addBytes(out, hold(gameKeyOf(action)));
    return out;
}

KeyBytesList KeyTranslator::release(KeyId key) {
    KeyBytesList out;
    if (!known(key) || pressedAs[key] == NOT_PRESSED) return out;
    uint8_t as = pressedAs[key];
    pressedAs[key] = NOT_PRESSED;
    if (as == OWN_KEY)
        addBytes(out, letGo(key));
    else if (as < GAME_ACTION_COUNT && !(as == ACTION_FIRE && fire == FIRE_TOGGLE))
        addBytes(out, letGo(gameKeyOf(as)));
    return out;
}

KeyBytes KeyTranslator::padHold(KeyId key) {
    return hold(key);
}

KeyBytes KeyTranslator::padLetGo(KeyId key) {
    return letGo(key);
}

KeyBytes KeyTranslator::toggleFire() {
    fireLatched = !fireLatched;
    return fireLatched ? hold(KEY_SPACE) : letGo(KEY_SPACE);
}
