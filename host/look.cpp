// look.cpp -- the looks' names
#include "host/look.h"

// Words match exactly, so what lookName gives reads back through lookNamed, while lookNote's "CRT"
// gives nothing there.
std::optional<Look> lookNamed(std::string_view name) {
    if (name == "sharp") return LOOK_SHARP;
    if (name == "crt") return LOOK_CRT;
    return std::nullopt;
}

const char* lookName(Look look) {
    return look == LOOK_CRT ? "crt" : "sharp";
}

const char* lookNote(Look look) {
    return look == LOOK_CRT ? "CRT" : "sharp";
}
