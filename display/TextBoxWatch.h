// What each text box drawn was given and what of its text it could show. A text longer than its box
// loses its last lines without a trace on the screen, and a word wider than its box runs over the
// neighbours; the game draws on regardless. A check that every screen's texts fit their elements
// watches the text boxes through this; the game itself never sets a watcher.
#pragma once

#include "core/Types.h"

struct CTextBoxDrawing {
    // The box as the caller gave it (right and bottom edges excluded), the text and the flags.
    i32 left = 0, top = 0, right = 0, bottom = 0;
    const char* text = nullptr;
    u32 flags = 0;
    i32 lineHeight = 0;
    // The height of the glyphs themselves, less than the line height by the gap between lines.
    i32 glyphHeight = 0;
    i32 linesDrawn = 0;
    // The columns the drawn glyphs cover, their right edge included (inkRight < inkLeft: no ink).
    i32 inkLeft = 0, inkRight = -1;
    // The text went on past the last line drawn: the box had no room for another line, or it takes
    // one line only and the text is longer.
    bool cut = false;
};

class ITextBoxWatcher {
public:
    virtual void TextBoxDrawn(const CTextBoxDrawing& drawing) = 0;

protected:
    ~ITextBoxWatcher() = default;
};

// Sets the watcher of every text box the fonts draw (null: none) and returns the one before.
ITextBoxWatcher* SetTextBoxWatcher(ITextBoxWatcher* watcher);
