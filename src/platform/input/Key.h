#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Every key, mouse button and gamepad button the game can ask about. The identifier is also the
// name used by input scripts and settings (matched without regard to case):
//   letters        A .. Z
//   digit row      Alpha0 .. Alpha9
//   keypad         Keypad0 .. Keypad9, KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus,
//                  KeypadPlus, KeypadEnter
//   function       F1 .. F12
//   arrows         UpArrow, DownArrow, LeftArrow, RightArrow
//   editing        Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown
//   modifiers      LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, CapsLock
//   punctuation    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash,
//                  Backslash, BackQuote, Pause
//   mouse          Mouse0 (left), Mouse1 (right), Mouse2 (middle)
//   gamepad        GamepadA, GamepadB, GamepadX, GamepadY, GamepadBack, GamepadStart, GamepadGuide,
//                  GamepadLeftStick, GamepadRightStick, GamepadLeftShoulder, GamepadRightShoulder,
//                  GamepadDPadUp, GamepadDPadDown, GamepadDPadLeft, GamepadDPadRight
// Keyboard keys follow the character on the key cap (SDL key codes), as the player reads them.
#define HAULIER_KEY_LIST(X)                                                                        \
    X(None)                                                                                        \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R)     \
    X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                        \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8)      \
    X(Alpha9)                                                                                      \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)       \
    X(Keypad8) X(Keypad9) X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus)         \
    X(KeypadPlus) X(KeypadEnter)                                                                   \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                     \
    X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                             \
    X(Space) X(Return) X(Escape) X(Tab) X(Backspace) X(Delete) X(Insert) X(Home) X(End) X(PageUp)  \
    X(PageDown)                                                                                    \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(CapsLock)   \
    X(Minus) X(Equals) X(LeftBracket) X(RightBracket) X(Semicolon) X(Quote) X(Comma) X(Period)     \
    X(Slash) X(Backslash) X(BackQuote) X(Pause)                                                    \
    X(Mouse0) X(Mouse1) X(Mouse2)                                                                  \
    X(GamepadA) X(GamepadB) X(GamepadX) X(GamepadY) X(GamepadBack) X(GamepadStart) X(GamepadGuide) \
    X(GamepadLeftStick) X(GamepadRightStick) X(GamepadLeftShoulder) X(GamepadRightShoulder)        \
    X(GamepadDPadUp) X(GamepadDPadDown) X(GamepadDPadLeft) X(GamepadDPadRight)

enum class Key : std::uint16_t {
#define HAULIER_KEY_ENUM(name) name,
    HAULIER_KEY_LIST(HAULIER_KEY_ENUM)
#undef HAULIER_KEY_ENUM
    Count
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// The readable name of a key ("UpArrow"); "None" for Key::None.
std::string_view keyName(Key key);
// The key with that name, ignoring case; nothing for an unknown name.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
