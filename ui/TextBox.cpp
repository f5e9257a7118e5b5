/*
 * Sets up and draws a box with a title and a paged body. Setup stores fonts, colours and margins
 * and clears the text, so it comes before SetText, which reads those fields. SetText measures the
 * title to find where the body starts, wraps the body and cuts it into pages of CR-ended lines.
 * Draw paints the fill, then the title on page 0 only, then the current page's lines. A current
 * page past the page list draws no body.
 */
#include "ui/TextBox.h"

#include "ui/WidgetHost.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "ui/Draw.h"
#include "ui/WidgetHelpers.h"
#include "ui/LayoutMath.h"

void CTextBox::Setup(u32 tFont, u32 tColour, u32 tColourA, u32 bColour, u32 bgColour, u32 fillOn, i32 hMargin,
                     i32 tMargin, u32 tColourB) {
    titleFont = tFont;
    titleColour = tColour;
    titleColourA = tColourA;
    bodyColour = bColour;
    backgroundColour = bgColour;
    fill = fillOn;
    horizontalMargin = hMargin;
    topMargin = tMargin;
    titleColourB = tColourB;
    // Setup resets the body font to 1. A two-line title is the default, so on larger layouts a
    // one-line title still takes two lines' height.
    bodyFont = 1;
    title.Assign("");
    twoLineTitle = 1;
    oneLineTitle = 0;
    currentPage = 0;
    pages.Clear();
    state |= kWidgetRedraw;
}

void CTextBox::SetText(const char* newTitle, const char* body, u32 a, u32 b) {
    flagA = a;
    flagB = b;
    if (newTitle != nullptr) title.Assign(newTitle);
    pages.Clear();
    state |= kWidgetRedraw;
    currentPage = 0;
    // Without fonts nothing can be measured, so one empty page keeps the page count at 1.
    if (fonts == nullptr) {
        pages.Append(CStr(""));
        return;
    }
    const u32 mode = game != nullptr ? game->GetLayoutMode() : 0;
    const bool small = IsSmallLayoutMode(mode);
    const i32 wrapWidth = static_cast<i32>(w) - 2 * horizontalMargin;

    fonts->Select(titleFont, titleColour, backgroundColour);
    i32 widest = 0, titleLines = 0;
    fonts->MeasureText(title.GetText(), wrapWidth, widest, titleLines);
    if (twoLineTitle != 0 && !title.IsEmpty() && titleLines < 2 && !small) titleLines = 2;
    if (oneLineTitle != 0) titleLines = 1;
    const i32 titlePitch = CurrentLineHeight(fonts) + 1;
    if (small) {
        // Small layouts do not raise titleLines to 2. Instead they add 2 pixels when a two-line
        // title was wanted but fewer lines came out, except in modes 5 and 8. Example: y 10, one
        // title line, pitch 12, topMargin 4 gives 10+12+4+2-2 = 26.
        const i32 a2 = (twoLineTitle != 0 && titleLines < 2 && mode != 8 && mode != 5) ? 2 : 0;
        bodyTop = y + titleLines * titlePitch + topMargin + a2 - 2;
    } else {
        bodyTop = y + titleLines * titlePitch + topMargin - 3;
    }

    fonts->Select(bodyFont, bodyColour, backgroundColour);
    const i32 bodyPitch = CurrentLineHeight(fonts) + 1;
    // The first page gets the height under the title plus topMargin+4 of slack. Example: y 10, h
    // 100, bodyTop 26, topMargin 4, pitch 12 gives (10-26+100+4+4)/12 = 7 lines. A later page gets
    // 100/12 = 8.
    const i32 firstPageLines = (y - bodyTop + h + topMargin + 4) / bodyPitch;
    const i32 laterPageLines = h / bodyPitch;

    CStr text(body != nullptr ? body : "");
    // Newlines become CR, the separator that the page loop below splits the wrapped text on.
    text.Replace("\n", "\r");
    CStr wrapped;
    fonts->WrapText(text.GetText(), wrapWidth, wrapped);

    // A page is complete when it holds its share of lines; a share of 0 or less (no room under the
    // title, or a box lower than a line) is never reached, so that page takes the rest of the body.
    const char* p = wrapped.GetText();
    CStr page;
    i32 lines = 0;
    bool first = true;
    bool appended = false;
    while (*p != 0) {
        const char* end = p;
        while (*end != 0 && *end != '\r') ++end;
        // Left keeps the line's characters without its CR; a CR is appended again so each page
        // stays a CR-ended list.
        CStr line = CStr(p).Left(static_cast<int>(end - p));
        page.Append(line.GetText());
        page.AppendChar('\r');
        ++lines;
        p = *end == '\r' ? end + 1 : end;
        if (lines == (first ? firstPageLines : laterPageLines)) {
            pages.Append(page);
            appended = true;
            page.Assign("");
            lines = 0;
            first = false;
        }
    }
    if (!page.IsEmpty()) {
        pages.Append(page);
        appended = true;
    }
    // An empty body still yields one empty page.
    if (!appended) pages.Append(CStr(""));
}

void CTextBox::Draw() {
    if (!IsShown() || video == nullptr || fonts == nullptr) return;
    if (fill == kOwnerBackground) {
        if (owner != nullptr) DrawFormBackgroundPart(*owner, x, y, w, h);
    } else if (fill != 0) {
        video->FillRect(x, y, w, h, PackColourWord(backgroundColour));
    }
    const i32 left = x + horizontalMargin;
    // The right edge reaches one pixel past the inner margin.
    const i32 right = x + w - horizontalMargin + 1;
    const i32 bottom = y + h;
    if (currentPage == 0) {
        // flagB takes precedence over flagA for the title colour.
        const u32 colour = flagB != 0 ? titleColourB : flagA != 0 ? titleColourA : titleColour;
        fonts->Select(titleFont, colour, backgroundColour);
        fonts->DrawTextBox(left, y + topMargin, right, bottom, title.GetText(), oneLineTitle != 0 ? 1 : 0);
    }
    const CStr* page = pages.GetAt(currentPage);
    if (page == nullptr) return;
    fonts->Select(bodyFont, bodyColour, backgroundColour);
    // Only page 0 starts below the title; later pages start at the top margin.
    fonts->DrawTextBox(left, currentPage == 0 ? bodyTop : y + topMargin, right, bottom, page->GetText(), 0);
}
