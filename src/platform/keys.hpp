#pragma once

#include <string>

// Key strings as programs see them: one character for an ordinary key, or a zero byte and the
// keyboard scan code for an extended key.
namespace kestrel::keys {

inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";
inline const std::string kBackspace = "\b";
inline const std::string kSpace = " ";

inline std::string Extended(char scanCode) {
    return std::string(1, '\0') + scanCode;
}

inline const std::string kUp = Extended('H');
inline const std::string kDown = Extended('P');
inline const std::string kLeft = Extended('K');
inline const std::string kRight = Extended('M');
inline const std::string kHome = Extended('G');
inline const std::string kEnd = Extended('O');
inline const std::string kCtrlEnd = Extended('u');
inline const std::string kInsert = Extended('R');
inline const std::string kDelete = Extended('S');
inline const std::string kPageUp = Extended('I');
inline const std::string kPageDown = Extended('Q');

// F1 to F10.
inline std::string Function(int number) {
    return Extended(static_cast<char>(58 + number));
}

}  // namespace kestrel::keys
