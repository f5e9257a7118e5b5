/*
 * Shows the installed additional worlds a page at a time, each row with its title, an enable or a
 * disable checkbox button and a delete button. Enter decides once whether the list may be changed,
 * builds the widgets and fills page 0. BuildLayout places the widgets, FillRows puts the current
 * page's worlds into them, and UpdatePageButtons sets which arrows can be pressed. A change saves
 * the world configuration at once and refills the rows. Deleting first asks through a modal
 * message bar. While a message is open, promptState says what its answer means and OnCommand takes
 * every command as that answer.
 */
#include "screens/frontend/WorldsScreen.h"

#include <string>

#include "core/WorldEntry.h"
#include "display/FontSet.h"
#include "display/SystemText.h"
#include "screens/ScreenHost.h"
#include "screens/frontend/FrontendWidgets.h"
#include "ui/Layout.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"

namespace {

// Element ids of group 47; a button's command id is its element id.
constexpr u32 kTitle = 16;
constexpr u32 kBack = 25;
constexpr u32 kNameHeader = 139;
constexpr u32 kDescription = 656;
constexpr u32 kEnableHeader = 673;
constexpr u32 kDeleteHeader = 681;
constexpr u32 kPreviousPage = 689;
constexpr u32 kNextPage = 690;
// Index r of each of these tables is the button of row r on the page, so IndexOf turns a pressed
// command back into its row.
constexpr u32 kDisable[CWorldsScreen::kMaxRows] = {674, 675, 676, 677, 678, 679, 680, 700, 704, 708};
constexpr u32 kDelete[CWorldsScreen::kMaxRows] = {682, 683, 684, 685, 686, 687, 688, 701, 705, 709};
constexpr u32 kEnable[CWorldsScreen::kMaxRows] = {691, 692, 693, 694, 695, 696, 697, 710, 711, 712};
// The rows' name labels and the empty-list label answer no command; they take the free ids of the
// group.
constexpr u32 kRowNames[CWorldsScreen::kMaxRows] = {698, 699, 702, 703, 706, 707, 714, 715, 716, 717};
constexpr u32 kEmptyLabel = 718;

// The enable button shows the empty box and is shown for a disabled world; the disable button
// shows the ticked box and is shown for an enabled one.
constexpr u16 kArrowLeftPicture = 4154;
constexpr u16 kArrowRightPicture = 4156;
constexpr u16 kBoxOff = kPictureCheckbox;
constexpr u16 kBoxOn = kPictureCheckbox + 1;
constexpr u16 kDeletePicture = kPictureCheckbox + 2;  // normal, then pressed

constexpr u32 kNameColour = 0x94D6EF;

// A title as it fits on one line of width pixels in a font: cut, with "...", where it would run into
// the buttons beside it or onto the row below (a world's maker may write a title of any length).
std::string FitToWidth(const CBitmapFont* font, const char* text, i32 width) {
    // A character takes its glyph width plus one pixel of gap, or 6 pixels when there is no font
    // to measure with.
    auto widthOf = [font](const std::string& s) {
        i32 w = 0;
        for (unsigned char c : s) w += font ? font->Width(c) + 1 : 6;
        return w;
    };
    // A null title becomes an empty one.
    std::string fitted = text ? text : "";
    // Line breaks are turned into spaces, so that the title keeps to its single line.
    for (char& c : fitted)
        if (c == '\r' || c == '\n') c = ' ';
    // A title narrower than the width is returned unchanged.
    if (widthOf(fitted) < width) return fitted;
    while (!fitted.empty() && widthOf(fitted + "...") >= width) fitted.pop_back();
    return fitted + "...";
}

// Searches the first kMaxRows ids, so a command that is no row's button gives -1.
int IndexOf(const u32* ids, u32 id) {
    for (u32 i = 0; i < CWorldsScreen::kMaxRows; ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The layout modes listed first take 10 rows a page, modes 5 and 8 take 6, and every other mode
// takes 7.
u32 WorldRowsPerPage(u32 layoutMode) {
    switch (layoutMode) {
    case 3:
    case 7:
    case 9:
    case 10:
    case 14:
    case 15: return 10;
    case 5:
    case 8: return 6;
    default: return 7;
    }
}

u32 CWorldsScreen::WorldCount() const { return shell_.GetInstalledWorlds().GetCount(); }

// With 7 rows a page and 14 worlds, page 0 has a next page (14 > 7) and page 1 has none (14 > 14
// fails).
bool CWorldsScreen::HasNextPage() const {
    // A page exactly full is the last one: the next page would be empty.
    return page >= 0 && WorldCount() > static_cast<u32>(page + 1) * rowsPerPage;
}

bool CWorldsScreen::Place(CWidget& widget, u32 element) {
    return PlaceWidget(*this, widget, kLayoutGroup, element);
}

void CWorldsScreen::PlaceLabel(CTextLabel& label, u32 element, const char* text, u32 alignment, u32 font) {
    ::PlaceLabel(*this, label, kLayoutGroup, element, text, alignment, font, kFrontendLabelColour);
}

void CWorldsScreen::PlaceButton(CBitmapButton& button, u32 element, u16 normal, u16 pressed) {
    PlacePictureButton(*this, button, kLayoutGroup, element, normal, pressed, true);
}

void CWorldsScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    CGameScreen* view = shell_.GetGameScreen();
    // Changes are allowed only when there is no game screen or it is not in a game.
    editable = view == nullptr || view->inGame == 0 ? 1 : 0;
    promptBar.Attach(game);
    BuildLayout();
    promptState = kNoPrompt;
    page = 0;
    FillRows();
    UpdatePageButtons();
    // Opened last, so the notice stands over the filled list.
    if (WorldCount() > 0 && editable == 0)
        ShowMessage("The game databases are loaded - you can't change the configuration.", CButtonBar::kOk,
                    kNotice);
    flags |= kFormRedrawAll;
    Draw();
    ResetInputGuard();
}

void CWorldsScreen::BuildLayout() {
    // Everything is removed and placed again, so this can run again whenever the world count
    // changes, as it does after a delete.
    RemoveAllWidgets();
    GetLayoutSize(game, kLayoutGroup, width, height);
    background = game ? game->GetInterfacePicture(kPictureScreenBackground) : nullptr;
    drawBackground = 1;
    rowsPerPage = WorldRowsPerPage(shell_.GetLayoutMode());

    PlaceLabel(title, kTitle, "Additional worlds", CTextLabel::kAlignCentre, 2);
    PlaceLabel(description, kDescription,
               "Here you can enable, disable or physically delete the installed additional worlds.",
               CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1);
    PlaceLabel(nameHeader, kNameHeader, "Name", CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle, 1);
    PlaceLabel(enableHeader, kEnableHeader, "Enable", CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1);
    PlaceLabel(deleteHeader, kDeleteHeader, "Del", CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1);
    // Only the rows a page can hold are placed. Rows beyond that stay hidden by FillRows.
    for (u32 r = 0; r < kMaxRows && r < rowsPerPage; ++r) {
        PlaceLabel(rowNames[r], kRowNames[r], "", CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle, 1);
        rowNames[r].textColour = kNameColour;
        // The two checkbox buttons sit at separate elements, and FillRows shows one of them per
        // world.
        PlaceButton(enableButtons[r], kEnable[r], kBoxOff, kBoxOff);
        PlaceButton(disableButtons[r], kDisable[r], kBoxOn, kBoxOn);
        PlaceButton(deleteButtons[r], kDelete[r], kDeletePicture, static_cast<u16>(kDeletePicture + 1));
    }
    PlaceButton(previousPage, kPreviousPage, kArrowLeftPicture, static_cast<u16>(kArrowLeftPicture + 1));
    PlaceButton(nextPage, kNextPage, kArrowRightPicture, static_cast<u16>(kArrowRightPicture + 1));
    // The page buttons are there only when the worlds fill more than one page.
    const bool paged = WorldCount() > rowsPerPage;
    previousPage.Show(paged ? 1 : 0);
    nextPage.Show(paged ? 1 : 0);
    // The back button carries kCommandUse, the same command OnKey turns Escape and Enter into.
    PlacePictureButton(*this, backButton, kLayoutGroup, kBack, kPictureOk, static_cast<u16>(kPictureOk + 1),
                       false, static_cast<u16>(kCommandUse));
    PlaceLabel(emptyLabel, kEmptyLabel, "No additional worlds are installed.",
               CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1);
    ShowEmptyState();
    flags |= kFormRedrawAll;
}

void CWorldsScreen::ShowEmptyState() {
    // With no worlds, only the empty-list label shows. Otherwise only the three column headers
    // show.
    const u32 empty = WorldCount() == 0 ? 1 : 0;
    emptyLabel.Show(empty);
    nameHeader.Show(1 - empty);
    enableHeader.Show(1 - empty);
    deleteHeader.Show(1 - empty);
}

void CWorldsScreen::FillRows() {
    // Every row is hidden first, so the rows past the last world of the final page stay empty.
    for (u32 r = 0; r < kMaxRows; ++r) {
        rowNames[r].Show(0);
        enableButtons[r].Show(0);
        disableButtons[r].Show(0);
        deleteButtons[r].Show(0);
    }
    CWorldEntryArray& worlds = shell_.GetInstalledWorlds();
    // With 7 rows a page, page 2 starts at world 14.
    const u32 first = static_cast<u32>(page) * rowsPerPage;
    for (u32 r = 0; r < rowsPerPage && r < kMaxRows && first + r < worlds.GetCount(); ++r) {
        const CWorldEntry& entry = worlds[first + r];
        CTextLabel& name = rowNames[r];
        // The font the label will draw with: the wide layouts draw every label in the large one.
        const CBitmapFont* font = nullptr;
        // The label's own font and colours are selected, so the title is measured in the font it
        // will be drawn with.
        if (fonts) {
            fonts->Select(name.font, name.textColour, name.backgroundColour);
            font = fonts->CurrentFont();
        }
        // The room runs from where the text starts to the label's right edge.
        name.SetText(FitToWidth(font, entry.title.GetText(), name.x + name.w - name.textX).c_str());
        rowNames[r].Show(1);
        enableButtons[r].Show(entry.enabled ? 0 : 1);
        disableButtons[r].Show(entry.enabled ? 1 : 0);
        deleteButtons[r].Show(1);
        // When changes are locked, the rows still show but their buttons take no pen.
        enableButtons[r].EnablePen(editable);
        disableButtons[r].EnablePen(editable);
        deleteButtons[r].EnablePen(editable);
    }
    flags |= kFormRedrawAll;
}

void CWorldsScreen::UpdatePageButtons() {
    previousPage.EnablePen(page >= 1 ? 1 : 0);
    nextPage.EnablePen(HasNextPage() ? 1 : 0);
}

// promptState is set before the message opens, so the next command is read as its answer.
void CWorldsScreen::ShowMessage(const char* text, u32 buttons, u32 state) {
    promptState = state;
    ShowMessageText(game, &promptView, text, buttons, &promptBar, this);
    OpenModal(&promptBar);
}

void CWorldsScreen::Redraw() {
    flags |= kFormRedrawAll;
    Draw();
}

u32 CWorldsScreen::OnKey(u32 key) {
    // Escape and Enter (the strike key of the default rows) leave the screen as the back button does,
    // as they leave the other menus (a shown message takes the key itself).
    if (modalChild == nullptr && (key == kCommandCancel || key == kCommandAttack)) key = kCommandUse;
    return CScreen::OnKey(key);
}

void CWorldsScreen::SetEnabled(u32 row, u8 enabled) {
    // The row is relative to the current page. A row past the end of the list does nothing.
    CWorldEntryArray& worlds = shell_.GetInstalledWorlds();
    const u32 index = static_cast<u32>(page) * rowsPerPage + row;
    if (index >= worlds.GetCount()) return;
    // The entry is copied, changed and written back, then saved at once.
    CWorldEntry entry(worlds[index]);
    entry.enabled = enabled;
    SetWorldEntry(worlds, index, entry);
    shell_.SaveWorldConfiguration();
    FillRows();
}

void CWorldsScreen::DeleteRememberedRow() {
    // deleteRow was set when the question opened. The page cannot have changed since, because
    // every command goes to the prompt first.
    CWorldEntryArray& worlds = shell_.GetInstalledWorlds();
    const u32 index = static_cast<u32>(page) * rowsPerPage + deleteRow;
    if (index >= worlds.GetCount()) return;
    const CWorldEntry entry(worlds[index]);
    // The entry goes only with its file: a world whose file stayed would be found again at the next
    // start, so the list would have told the player something untrue.
    if (std::string why; !shell_.DeleteWorldDatabase(WorldEntryFile(entry).c_str(), why)) {
        ShowMessage(FontTextFromSystem("The world could not be deleted:\r" + why + ".").c_str(),
                    CButtonBar::kOk, kNotice);
        return;
    }
    shell_.RemoveInstalledWorldEntry(entry.shortName.GetText());
    shell_.SaveWorldConfiguration();
    // The layout is rebuilt because the page arrows and the empty label depend on the new count.
    BuildLayout();
    // The last world of a page went: show the page before it.
    if (page > 0 && static_cast<u32>(page) * rowsPerPage >= WorldCount()) --page;
    FillRows();
    UpdatePageButtons();
    ShowMessage("The world has been removed.", CButtonBar::kOk, kNotice);
}

u32 CWorldsScreen::OnCommand(u32 command) {
    // Whatever closes the message is taken as its answer. Only Yes to the delete question deletes,
    // and any other answer just closes it.
    if (promptState != kNoPrompt) {
        const u32 state = promptState;
        promptState = kNoPrompt;
        CloseModal();
        if (state == kDeletePrompt && command == CButtonBar::kYes) DeleteRememberedRow();
        Redraw();
        return kScreenStay;
    }
    int r;
    // Whichever table held the command gives the row, and a second look in kEnable decides whether
    // the world is turned on or off.
    if ((r = IndexOf(kEnable, command)) >= 0 || (r = IndexOf(kDisable, command)) >= 0) {
        // The click sounds even when changes are locked, but nothing changes then.
        PlayInterfaceSound(game, 0, 10);
        if (editable) SetEnabled(static_cast<u32>(r), IndexOf(kEnable, command) >= 0 ? 1 : 0);
    } else if ((r = IndexOf(kDelete, command)) >= 0) {
        PlayInterfaceSound(game, 0, 10);
        if (editable) {
            deleteRow = static_cast<u32>(r);
            ShowMessage("Are you sure you want to delete this world?", CButtonBar::kYes | CButtonBar::kNo,
                        kDeletePrompt);
        }
    } else if (command == kPreviousPage || command == kNextPage) {
        if (command == kPreviousPage && page > 0) --page;
        if (command == kNextPage && HasNextPage()) ++page;
        FillRows();
        UpdatePageButtons();
    } else if (command == kBack) {
        PlayInterfaceSound(game, 0, 10);
        return kScreenBack;
    } else {
        // Commands of no widget here leave the screen as it is, without a redraw.
        return kScreenStay;
    }
    Redraw();
    return kScreenStay;
}
