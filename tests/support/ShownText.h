// What a text view shows, as a test compares it: every line it holds or is still rolling in, the
// empty ones left out, joined by blanks.
#pragma once

#include <string>

#include "ui/TextView.h"

namespace testing_support {

inline std::string ShownText(const CTextView& view) {
    std::string out;
    for (const CTextViewLineArray* lines : {&view.rows, &view.pending})
        for (u32 i = 0; i < lines->Count(); ++i) {
            const char* line = lines->At(i).text.GetText();
            if (line[0] == 0) continue;
            if (!out.empty()) out += ' ';
            out += line;
        }
    return out;
}

}  // namespace testing_support
