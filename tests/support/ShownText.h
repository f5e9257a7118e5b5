// What a text view or a text box's body shows, as a test compares it: every line it holds (a view's
// also those still rolling in), the empty ones left out, joined by blanks.
#pragma once

#include <string>

#include "ui/TextBox.h"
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

inline std::string ShownText(const CTextBox& box) {
    std::string out, line;
    auto add = [&out, &line] {
        if (line.empty()) return;
        if (!out.empty()) out += ' ';
        out += line;
        line.clear();
    };
    for (u32 page = 0; page < box.GetPageCount(); ++page) {
        for (const char* c = box.pages.GetText(page); *c; ++c) {
            if (*c == '\r')
                add();
            else
                line += *c;
        }
        add();
    }
    return out;
}

}  // namespace testing_support
