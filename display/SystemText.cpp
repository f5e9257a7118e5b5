#include "display/SystemText.h"

#include <cstdint>

namespace {

// The code page's letters and signs between 128 and 159, by their code.
constexpr struct {
    char32_t letter;
    unsigned char code;
} kHighSigns[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// Codes the fonts draw as their own glyphs, not as the code page's letters.
bool FontsOwn(unsigned char code) {
    return code == 128 || (code >= 130 && code <= 135) || (code >= 145 && code <= 148) ||
           (code >= 160 && code <= 169) || code == 181 || code == 182;
}

char CodeOf(char32_t letter) {
    unsigned code = 0;
    if (letter >= 0xA0 && letter <= 0xFF) code = static_cast<unsigned>(letter);
    for (const auto& sign : kHighSigns)
        if (sign.letter == letter) code = sign.code;
    if (code == 0 || FontsOwn(static_cast<unsigned char>(code))) return '?';
    return static_cast<char>(code);
}

// The length of the UTF-8 sequence at `at` and its letter; 0 when the bytes there are not one.
size_t Decode(std::string_view text, size_t at, char32_t& letter) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        letter = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        letter = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        letter = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        letter = (letter << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and letters past the last are not UTF-8.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (letter < kLeast[length] || (letter >= 0xD800 && letter <= 0xDFFF) || letter > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string FontTextFromSystem(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t letter = 0;
        const size_t length = static_cast<unsigned char>(text[at]) < 0x80 ? 0 : Decode(text, at, letter);
        if (length == 0) {
            out += text[at++];
            continue;
        }
        out += CodeOf(letter);
        at += length;
    }
    return out;
}
