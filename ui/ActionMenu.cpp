/*
 * Builds and runs a modal choice box around a list the caller has filled. Open derives the title's
 * size from the font, makes the menu 100 wider than its content and tall enough for list, title
 * and button row, places it either in the area given to CentreOn or in a fixed top-left area, then
 * positions and registers list, title, "Ok", "Cancel" and, for more than eight entries, two page
 * buttons. CentreOn only stores the area, so it has to come before Open. OnCommand pages the list
 * by whole screens and, for "Ok", copies the chosen row's text into answer.
 */
#include "ui/ActionMenu.h"

#include <algorithm>

#include "ui/WidgetHost.h"
#include "display/FontSet.h"
#include "ui/WidgetHelpers.h"
#include "ui/Draw.h"
#include "ui/LayoutMath.h"
#include "ui/ListBox.h"
#include "ui/PictureSets.h"

namespace {
constexpr const char* kTitle = "What do you want?";
constexpr u32 kTitleColour = 0x161616;
constexpr u32 kTitleBackground = 0x94D6E7;
constexpr u16 kPageUpPicture = 3160;
constexpr u16 kPageDownPicture = 3162;
// Without an area to centre on, the menu is placed in this area at the top-left of the frame buffer:
// the handheld's view. On a larger screen that corner lies over the view's frame and the window's
// edge, so the game view centres it on its 3D view.
constexpr i32 kAreaWidth = 380, kAreaHeight = 320;
}  // namespace

// The area stays in use for every later Open as well.
void CActionMenu::CentreOn(i32 areaX, i32 areaY, i32 areaWidth, i32 areaHeight) {
    centred_ = true;
    areaX_ = areaX;
    areaY_ = areaY;
    areaWidth_ = areaWidth;
    areaHeight_ = areaHeight;
}

void CActionMenu::Open(CListBox* l) {
    list = l;
    okButton.Attach(this);
    okButton.SetLabel("Ok", kOk);
    cancelButton.Attach(this);
    cancelButton.SetLabel("Cancel", kCancel);
    // Slots 0 and 1 take pictures N and N+1; slot 2 keeps its null from initialisation.
    pageUpPictures[0] = game != nullptr ? game->GetInterfacePicture(kPageUpPicture) : nullptr;
    pageUpPictures[1] = game != nullptr ? game->GetInterfacePicture(kPageUpPicture + 1) : nullptr;
    pageDownPictures[0] = game != nullptr ? game->GetInterfacePicture(kPageDownPicture) : nullptr;
    pageDownPictures[1] = game != nullptr ? game->GetInterfacePicture(kPageDownPicture + 1) : nullptr;
    pageUpButton.Attach(this);
    pageUpButton.SetPictures(pageUpPictures, kPageUp, 0);
    pageUpButton.transparent = 1;
    pageDownButton.Attach(this);
    pageDownButton.SetPictures(pageDownPictures, kPageDown, 0);
    pageDownButton.transparent = 1;

    // Run twice: once so the title exists before measuring, and again after SetRect so Layout
    // works on the final rectangle.
    auto setTitle = [this] {
        title.text.Assign(kTitle);
        title.state |= kWidgetRedraw;
        title.alignment = 9;
        title.font = 1;
        title.textColour = kTitleColour;
        title.backgroundColour = kTitleBackground;
        title.Layout();
    };
    title.Attach(this);
    setTitle();

    // The title is first measured at the list's width; if it wraps and that width is under 340, it
    // is remeasured at its one-line width plus one, capped at 340, and the width becomes at least
    // the widest line.
    i32 width = list != nullptr ? list->w : 0;
    i32 lines = 0, lineHeight = 0;
    if (fonts != nullptr) {
        fonts->Select(1, kTitleColour, kTitleBackground);
        i32 widest = 0;
        fonts->MeasureText(kTitle, width, widest, lines);
        if (lines > 1 && width < 340) {
            i32 oneLine = 0, endsAtLf = 0;
            fonts->FindLineBreak(kTitle, 0, 1000, 0, oneLine, endsAtLf);
            width = oneLine > 340 ? 340 : oneLine + 1;
            fonts->MeasureText(kTitle, width, widest, lines);
            width = std::max(width, widest);
        }
        lineHeight = CurrentLineHeight(fonts);
    }
    if (list != nullptr) list->w = static_cast<u16>(width);
    // Title height is the lines plus half a line: one 12-pixel line gives 18; without fonts it is
    // 0.
    const i32 titleHeight = lineHeight * lines + lineHeight / 2;
    const i32 listHeight = list != nullptr ? list->h : 0;
    // The list and title sit 50 in from each side, hence the extra 100; the width is at least 180
    // and the height at least 154. A 96-high list, 20-high "Ok" and 18-high title give 236.
    const i32 menuWidth = std::max(width + 100, 180);
    const i32 menuHeight = std::max<i32>(listHeight + okButton.h + titleHeight + 102, 154);
    // A list wider than the area would put the menu left of the frame buffer, where the unclipped
    // blits must never go: such a menu starts at the edge instead.
    const i32 menuX = centred_ ? std::max(areaX_ + (areaWidth_ - menuWidth) / 2, 0)
                               : std::max((kAreaWidth - menuWidth) / 2, 0);
    const i32 menuY = centred_ ? std::max(areaY_ + (areaHeight_ - menuHeight) / 2, 0)
                               : std::max((kAreaHeight - menuHeight) / 3, 0);
    x = static_cast<u32>(menuX);
    y = static_cast<u32>(menuY);
    this->width = static_cast<u32>(menuWidth);
    height = static_cast<u32>(menuHeight);

    if (list != nullptr) {
        list->x = static_cast<u16>(menuX + 50);
        list->y = static_cast<u16>(menuY + titleHeight + 41);
        list->w = static_cast<u16>(menuWidth - 100);
    }
    title.SetRect(static_cast<u16>(menuX + 50), static_cast<u16>(menuY + 41), static_cast<u16>(width),
                  static_cast<u16>(titleHeight));
    setTitle();

    // The two buttons plus the gap are centred together on a row 70 above the menu's bottom.
    const i32 gap = IsSmallLayoutMode(game != nullptr ? game->GetLayoutMode() : 0) ? 3 : 5;
    const i32 okX = menuX + (menuWidth - cancelButton.w - okButton.w - gap) / 2;
    const i32 rowY = menuY + menuHeight - 70;
    okButton.SetRect(static_cast<u16>(okX), static_cast<u16>(rowY), okButton.w, okButton.h);
    cancelButton.SetRect(static_cast<u16>(okX + okButton.w + gap), static_cast<u16>(rowY), cancelButton.w,
                         cancelButton.h);

    if (list != nullptr) AddWidget(list);
    AddWidget(&title);
    AddWidget(&okButton);
    AddWidget(&cancelButton);
    // Page buttons, 20 by 12, sit 5 right of the list at its top and bottom edges.
    if (list != nullptr && list->GetCount() > 8) {
        paging = 1;
        const u16 px = static_cast<u16>(list->x + list->w + 5);
        pageUpButton.SetRect(px, list->y, 20, 12);
        pageDownButton.SetRect(px, static_cast<u16>(list->y + list->h - 12), 20, 12);
        AddWidget(&pageUpButton);
        AddWidget(&pageDownButton);
    }
}

void CActionMenu::Draw() {
    if (CRecordHolder* const* border = InterfacePictureSet(game, kMessageFrameFirstPicture, 9))
        DrawLayoutFrame(game, border, 1, x, y, width, height);
    title.Draw();
    if (list != nullptr) list->Draw();
    okButton.Draw();
    cancelButton.Draw();
    if (paging == 1) {
        pageUpButton.Draw();
        pageDownButton.Draw();
    }
}

u32 CActionMenu::OnKey(u32 key) { return OnDialogKey(key, kOk, kCancel); }

u32 CActionMenu::OnCommand(u32 command) {
    // A page moves topRow by visibleRows and puts the selection on the new top row: with 8 visible
    // rows and 20 entries, topRow 8 goes to 16, and topRow 16 does not move because 24 is not
    // below 20. Paging returns 0, so the menu stays open.
    if (paging == 1 && list != nullptr && (command == kPageUp || command == kPageDown)) {
        const bool moves =
            command == kPageUp ? list->topRow > 0 : list->topRow + list->visibleRows < list->GetCount();
        if (moves) {
            list->topRow += command == kPageUp ? -list->visibleRows : list->visibleRows;
            list->state |= kWidgetRedraw;
            list->selection = list->topRow;
            Draw();
        }
        return 0;
    }
    // "Ok" without a valid selection falls through: the answer is emptied and 1 is still returned.
    if (command == kOk && list != nullptr && list->ValidSelection() >= 0) {
        answer.Assign(list->GetSelectedText());
        return kOk;
    }
    answer.Assign("");
    return command;
}
