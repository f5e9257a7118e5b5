/*
 * Drives the game like a player, with taps, keys and ticks, and checks what each screen shows at
 * named stations, gathering findings that fail the test at the end. Look and Probe grab the frame
 * on screen into shown_, then DrawAfresh redraws every shown form into fresh_ and records drawn_
 * (each text box with its form and widget, through TextBoxDrawn) and frames_ (each frame's border
 * pixels). The text, frame, place and picture checks read that state, so they must run after
 * DrawAfresh in the same Probe. Add keeps one finding per place and check, and Look files each
 * frame under its screen id for the contact sheets. Finish prints what was reached, writes the
 * sheets, and fails on findings that KnownFindings does not excuse and on plan items this walk
 * never reached.
 */
#include "tests/screenwalk/ScreenWalk.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "display/FontSet.h"
#include "data/ItemType.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/frontend/PagesScreen.h"
#include "screens/frontend/TextEntryDialog.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TalkScreen.h"
#include "display/Video.h"
#include "screens/panels/PanelScreen.h"
#include "ui/ButtonBar.h"
#include "ui/Buttons.h"
#include "ui/Form.h"
#include "ui/MapView.h"
#include "ui/Panel.h"
#include "ui/PictureView.h"
#include "ui/PictureWidgets.h"
#include "ui/ProgressDialog.h"
#include "ui/Screen.h"
#include "ui/TextEntry.h"
#include "ui/TextView.h"
#include "ui/TimedText.h"
#include "ui/Widget.h"
#include "data/RecordHolder.h"
#include "world/GameScreen.h"
#include "world/GameViewWorld.h"

namespace screenwalk {

using testing_support::Rgb565Image;

// Each check's readable name; it is also half of the key Add removes duplicates by, so renaming
// one changes which findings count as the same. A value outside the enum gives "?".
const char* CheckName(Check check) {
    switch (check) {
    case Check::kTextCut: return "text cut";
    case Check::kTextPastEdge: return "text past the element's edge";
    case Check::kTextBelowElement: return "text below the element's bottom";
    case Check::kTextOverFrame: return "text over a frame's border";
    case Check::kOutsideWindow: return "outside the window";
    case Check::kPlaceholder: return "missing-picture placeholder";
    case Check::kMissingPicture: return "picture missing";
    case Check::kButtonsOverlap: return "buttons over one another";
    case Check::kStalePixels: return "stale pixels";
    case Check::kLeftBehind: return "left behind by a closed dialog";
    }
    return "?";
}

// Demangles with the C++ ABI call; the unique_ptr hands the buffer it mallocs to std::free. When
// demangling fails the mangled name is kept. Only the part after the last "::" is returned, so
// "screenwalk::ScreenWalk" gives "ScreenWalk".
std::string ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    const size_t colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

// The id and its readable name, such as the talk screen's id followed by " talk"; an id not in the
// table gives its number and "?". WriteSheets builds the sheets' file names from this.
std::string ScreenName(u32 id) {
    static const std::map<u32, const char*> names = {
        {kScreenGame, "game view"},      {kScreenTalk, "talk"},
        {kScreenServices, "services"},   {kScreenPanels, "panel"},
        {kScreenShop, "shop"},           {kScreenSplash, "splash"},
        {kScreenDeath, "death"},         {kScreenLoadSave, "load and save"},
        {kScreenMainMenu, "main menu"},  {kScreenCreatePlayer, "character creation"},
        {kScreenPages, "pages"},         {kScreenCardGame, "card game"},
        {kScreenSettings, "settings"},   {kScreenWorlds, "additional worlds"},
    };
    const auto it = names.find(id);
    return std::to_string(id) + " " + (it == names.end() ? "?" : it->second);
}

namespace {

// At most limit characters, with each '\r' shown as '|' so that a multi-line text stays on one
// line of the report. A 65-character text gives its first 60 characters followed by ..." inside
// the closing quote.
std::string Quoted(const std::string& text, size_t limit = 60) {
    std::string out;
    for (char c : text.substr(0, limit)) out += c == '\r' ? '|' : c;
    return "\"" + out + (text.size() > limit ? "...\"" : "\"");
}

// Half-open test: a rect at x 10 with width 5 holds x 10 through 14, not 15.
bool Overlaps(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// The colour that the frames are drawn alone over: no picture of the game uses it.
constexpr u16 kUnused = 0xF81F;

// Brightness 0..255 of an RGB565 colour.
int Brightness(u16 c) {
    // The 5-bit red and blue and the 6-bit green are scaled to 0..255, then weighted 299, 587 and
    // 114 per thousand. White 0xFFFF gives 255; kUnused, full red and blue with no green, gives
    // (299 + 114) * 255 / 1000 = 105.
    const int r = (c >> 11) * 255 / 31, g = ((c >> 5) & 63) * 255 / 63, b = (c & 31) * 255 / 31;
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// The widgets a form draws, the lowest first: a message box draws the text view it serves under its
// buttons, a view that is no widget of the box's own.
std::vector<const CWidget*> DrawnWidgets(const CForm& form) {
    std::vector<const CWidget*> widgets;
    // The served view goes in first, so it counts as lowest; WidgetAt searches from the back, so
    // the box's buttons win over the text view they stand on.
    if (const auto* bar = dynamic_cast<const CButtonBar*>(&form); bar && bar->servedView)
        widgets.push_back(bar->servedView);
    for (int k = 0; k < form.widgets.GetCount(); ++k) widgets.push_back(form.widgets.At<CWidget>(k));
    return widgets;
}

// Which screen id the game's current screen has (0 for none).
u32 CurrentScreenId(const CGame& game) {
    // Only ids 1 through 15 are tried, each by asking the game for that screen and comparing it
    // with the current one; a current screen under no id in that range gives 0.
    for (u32 id = 1; id <= 15; ++id)
        if (game.GetScreen(id) != nullptr && game.GetScreen(id) == game.currentScreen) return id;
    return 0;
}

// A 3 x 5 digit font for the numbers on the contact sheets.
constexpr const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                     "111101111101111", "111101111001111"};

// Paints a box of 0xFFE0 at x,y, then the digits of number in colour 0 at five pixels per glyph
// cell. Each digit takes four cells (three of glyph, one gap) and the box keeps one cell of
// margin, so 12 takes 2 * 4 * 5 + 5 = 45 by 7 * 5 = 35 pixels. No bounds are checked, so the box
// must fit inside the sheet, and the number must not be negative, since a '-' would index past
// kDigits.
void StampNumber(Rgb565Image& sheet, int x, int y, int number) {
    const std::string text = std::to_string(number);
    constexpr int kScale = 5;
    const int width = static_cast<int>(text.size()) * 4 * kScale + kScale, height = 7 * kScale;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) sheet.pixels[static_cast<size_t>(y + py) * sheet.width + x + px] = 0xFFE0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each glyph string holds five rows of three cells, top row first, so cell gx of row gy is
        // at gy * 3 + gx.
        const char* glyph = kDigits[text[i] - '0'];
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx) {
                if (glyph[gy * 3 + gx] != '1') continue;
                for (int sy = 0; sy < kScale; ++sy)
                    for (int sx = 0; sx < kScale; ++sx) {
                        const int px = x + kScale + static_cast<int>(i) * 4 * kScale + gx * kScale + sx;
                        const int py = y + kScale + gy * kScale + sy;
                        sheet.pixels[static_cast<size_t>(py) * sheet.width + px] = 0;
                    }
            }
    }
}

}  // namespace

ScreenWalk::ScreenWalk(const char* walkName) : walk_(walkName) {
    // The frames of an earlier run's differences go, so that what lies in the folder is this run's.
    namespace fs = std::filesystem;
    // The same stem CompareFrames gives its pictures, the walk's name with spaces turned to
    // hyphens, so only this walk's difference pictures go; the sheets, named after screens, stay
    // until WriteSheets writes them again.
    std::string prefix = walk_ + "-";
    std::replace(prefix.begin(), prefix.end(), ' ', '-');
    // The error code keeps a missing folder, on a first run, from throwing; such errors are
    // ignored.
    std::error_code error;
    for (const auto& file : fs::directory_iterator(fs::path(VANTREL_BINARY_DIR) / "screenwalk", error))
        if (file.path().filename().string().rfind(prefix, 0) == 0) fs::remove(file.path(), error);
}

// Hands the game's text-box watcher back to whatever previousWatcher_ holds, so the game is not
// left with this walk as its watcher.
ScreenWalk::~ScreenWalk() { SetTextBoxWatcher(previousWatcher_); }

bool ScreenWalk::StartInTown() {
    // The portrait is set only once the base start succeeds; the view's portrait widget is given
    // it as well, and the full-redraw flag makes the next frame show it.
    if (!PanelPlayRig::StartInTown()) return false;
    Player().portrait = "bres_head00_raceetherim";
    if (CGameScreen* view = View()) {
        view->portrait.SetPortrait(Player().portrait.GetText());
        view->flags |= kFormRedrawAll;
    }
    SettleView();
    return true;
}

bool ScreenWalk::StartAsCreated() {
    // Character creation first, then the player on the town square at kTownX, kTownY facing south;
    // false if either step fails.
    return StartThroughCreation(true) && InMap("base_s0202", kTownX, kTownY, testing_support::kSouth, false);
}

namespace {

constexpr const char* kTownSquare = "base_s0202";
constexpr const char* kInnRoom = "base_inn";

// A view with no section is in none.
bool InSection(const CGameScreen& view, const char* name) {
    return view.section && std::strcmp(view.section->GetName(), name) == 0;
}

}  // namespace

bool ScreenWalk::EnterTheInn() {
    CGameScreen* view = View();
    // When elsewhere, the player is first moved to the square; that move's result is not checked,
    // and the door lookup below fails if it did not work.
    if (!InSection(*view, kTownSquare)) InMap(kTownSquare, kTownX, kTownY, testing_support::kSouth, false);
    // The inn's door on the square is the placement whose text leads to the room's arrival.
    const CPlacement* door = Placement("base_housedoor");
    if (!door) {
        ADD_FAILURE() << walk_ << ": no inn's door on the town square";
        return false;
    }
    // One cell south of the door, facing north, so that Use reaches it; the section is then polled
    // for up to 40 ticks of 30 before the result is judged.
    PlaceAt(door->x, door->y + 1, testing_support::kNorth);
    Use();
    for (int i = 0; i < 40 && !InSection(*view, kInnRoom); ++i) Tick(30);
    SettleView();
    if (!InSection(*view, kInnRoom)) ADD_FAILURE() << walk_ << ": the inn's door does not lead in";
    return InSection(*view, kInnRoom);
}

bool ScreenWalk::LeaveTheInn() {
    CGameScreen* view = View();
    // The door out is looked up only in the inn room, so a call from anywhere else fails here.
    const CPlacement* door = InSection(*view, kInnRoom) ? Placement("base_inn_door") : nullptr;
    if (!door) {
        ADD_FAILURE() << walk_ << ": not in the inn, or its door out is gone";
        return false;
    }
    // The mirror of EnterTheInn: one cell north of the door, facing south.
    PlaceAt(door->x, door->y - 1, testing_support::kSouth);
    Use();
    for (int i = 0; i < 40 && !InSection(*view, kTownSquare); ++i) Tick(30);
    SettleView();
    if (!InSection(*view, kTownSquare)) ADD_FAILURE() << walk_ << ": the inn's door does not lead out";
    return InSection(*view, kTownSquare);
}

// Bottom first: the current screen, then a hosted page and that page's dialogs, then the screen's
// own dialogs, so the last form is treated as topmost and front() as the screen. The list is empty
// when no screen is current, and it never holds more than 16 forms in all, however long the
// modalChild chains run.
std::vector<CForm*> ScreenWalk::ShownForms() const {
    std::vector<CForm*> forms;
    CForm* form = Current();
    if (!form) return forms;
    forms.push_back(form);
    if (auto* panel = dynamic_cast<CPanelScreen*>(form); panel && panel->HostedPage()) {
        forms.push_back(panel->HostedPage());
        // A hosted page shows its own messages over itself (the skills page's refusal of a raise).
        for (CForm* child = panel->HostedPage()->modalChild; child && forms.size() < 16; child = child->modalChild)
            forms.push_back(child);
    }
    for (CForm* child = form->modalChild; child && forms.size() < 16; child = child->modalChild) forms.push_back(child);
    return forms;
}

void ScreenWalk::TapRow(const CListBox& list, i32 row) {
    // The point is the middle of the row as the list scrolls it: with y 100, rowHeight 20 and
    // topRow 2, row 5 is tapped at y 100 + 3 * 20 + 10 = 170. A row above topRow or below the last
    // visible one gives a point outside the list.
    Tap(list.x + list.w / 2, list.y + (row - list.topRow) * list.rowHeight + list.rowHeight / 2);
    Tick(30);
}

bool ScreenWalk::ChooseItem(CEnchantSelectDialog& selection, const CItemInstance* item) {
    // Rows are matched by the item instance itself, not by its type, so an equal item in another
    // row is not taken.
    for (i32 row = 0; row < selection.items.GetCount(); ++row) {
        if (selection.ItemOfRow(row) != item) continue;
        // Pages down until the row is among the visible rows, stopping early if the page-down
        // button hides; with a tick before each tap.
        while (row >= selection.items.topRow + selection.items.visibleRows && selection.pageDown.IsShown()) {
            Tick(30);
            TapWidget(selection.pageDown);
        }
        Tick(30);
        TapRow(selection.items, row);
        return true;
    }
    ADD_FAILURE() << walk_ << ": the selection does not offer " << (item && item->type ? item->type->name : "?");
    return false;
}

namespace {

// The keyboard's key of a command, or null when it shows none.
CBitmapButton* KeyOf(CTextEntryDialog& keyboard, u32 command) {
    // Both the command and the key's being shown must match, so a key that stands hidden in the
    // current layout is not returned.
    for (u32 k = 0; k < CTextEntryDialog::kKeyCount; ++k)
        if (CTextEntryDialog::KeyCommand(k) == command && keyboard.keys[k].IsShown()) return &keyboard.keys[k];
    return nullptr;
}

}  // namespace

bool ScreenWalk::TapKeys(CTextEntryDialog& keyboard, const std::string& text) {
    for (char c : text) {
        // Capitals are folded to lower case, because keys are matched by the character they type
        // unshifted; whether a capital comes out depends on the keyboard's shift state.
        const char typed = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
        CBitmapButton* key = nullptr;
        for (u32 k = 0; k < CTextEntryDialog::kKeyCount && !key; ++k) {
            const u32 command = CTextEntryDialog::KeyCommand(k);
            // Keys without a command (command 0) are skipped.
            if (command != 0 && CTextEntryDialog::KeyChar(command) == typed) key = KeyOf(keyboard, command);
        }
        // Characters before the one without a key have already been typed into the field when this
        // fails.
        if (!key) {
            ADD_FAILURE() << walk_ << ": no key of the keyboard types '" << c << "'";
            return false;
        }
        TapWidget(*key);
    }
    return true;
}

bool ScreenWalk::EmptyField(CTextEntryDialog& keyboard) {
    CBitmapButton* erase = KeyOf(keyboard, CTextEntryDialog::kDeleteKey);
    if (!erase) {
        ADD_FAILURE() << walk_ << ": the keyboard shows no delete key";
        return false;
    }
    // One more tap than the field can hold characters, and it stops as soon as the text is empty,
    // so a delete key that does not shorten the text cannot keep the loop going.
    for (int i = 0; i <= CTextEntryDialog::kMaximumLength && *keyboard.GetText(); ++i) TapWidget(*erase);
    return *keyboard.GetText() == 0;
}

std::string ScreenWalk::TypeName(CTextEntryDialog& keyboard, const std::string& text) {
    // Nothing is typed when the field cannot be emptied; the returned text is what the field
    // holds, which can be shorter than text when the field refuses characters.
    if (EmptyField(keyboard)) TapKeys(keyboard, text);
    return keyboard.GetText();
}

std::string ScreenWalk::TypeWidestName(CTextEntryDialog& keyboard) {
    CBitmapButton* shift = KeyOf(keyboard, CTextEntryDialog::kShiftKey);
    // The shift key is looked up before the field is emptied; when it is missing the field keeps
    // its text.
    if (!shift || !EmptyField(keyboard)) {
        ADD_FAILURE() << walk_ << ": the keyboard cannot be emptied and shifted";
        return keyboard.GetText();
    }
    while (keyboard.shiftState != CTextEntryDialog::kCapsLock) TapWidget(*shift);
    // The widest capital of the field's font.
    CFontSet& fonts = *Game()->fonts;
    // The field's own font, so that widths are measured as the field will draw them.
    fonts.Select(keyboard.field.font, 0, 0);
    char widest = 'A';
    i32 widestWidth = 0;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char text[2] = {c, 0};
        i32 width = 0, lines = 0;
        // 0x7FFF as the width keeps the single letter on one line. Only a strictly wider letter
        // replaces the one held, so on a tie the earlier letter wins.
        fonts.MeasureText(text, 0x7FFF, width, lines);
        if (width > widestWidth) widest = c, widestWidth = width;
    }
    // before starts at the largest size_t, so the first pass always runs; the loop ends when a tap
    // leaves the text as long as it was (the field is full) or when TapKeys fails.
    for (size_t before = static_cast<size_t>(-1); before != std::strlen(keyboard.GetText());) {
        before = std::strlen(keyboard.GetText());
        if (!TapKeys(keyboard, std::string(1, widest))) break;
    }
    return keyboard.GetText();
}

CCreatePlayerScreen* ScreenWalk::StartCreation() {
    // Each failure is recorded and gives null, so a caller needs only the null check.
    if (!StartOnBuiltDatabase()) {
        ADD_FAILURE() << walk_ << ": the game does not start";
        return nullptr;
    }
    // Key 27 (Escape), then up to 3000 of ticks for the main menu to show.
    Key(27);
    if (!TickUntilScreen(kScreenMainMenu, 3000) || !ChooseInMenu("Start new game")) {
        ADD_FAILURE() << walk_ << ": no new game from the main menu";
        return nullptr;
    }
    // The intro (a key turns its pages) leads to the creation screen.
    for (int page = 1; page < 10 && dynamic_cast<CPagesScreen*>(Current()); ++page) {
        Key(32);
        Tick(30);
    }
    auto* creation = dynamic_cast<CCreatePlayerScreen*>(Current());
    if (!creation) ADD_FAILURE() << walk_ << ": the intro does not lead to character creation";
    return creation;
}

bool ScreenWalk::ChooseInMenu(const char* entry) {
    auto* menu = dynamic_cast<CMainMenuScreen*>(Current());
    if (!menu) {
        ADD_FAILURE() << walk_ << ": the main menu is not shown for " << entry;
        return false;
    }
    const CListBox& list = menu->list;
    for (i32 row = 0; row < list.GetCount(); ++row)
        if (std::strcmp(list.GetItem(row)->label.GetText(), entry) == 0) {
            Tick(30);
            Tap(list.x + list.w / 2, list.y + (row - list.topRow) * list.rowHeight + list.rowHeight / 2);
            Tick(30);
            Tick(30);
            return true;
        }
    ADD_FAILURE() << walk_ << ": the menu has no entry " << entry;
    return false;
}

bool ScreenWalk::Answer(u32 button) {
    // One tick first, so a dialog that the last action opened is shown before the buttons are
    // searched.
    Tick(30);
    const std::vector<CForm*> forms = ShownForms();
    // From the topmost form down, forms other than button bars are passed over; only the first bar
    // found is searched, so a matching button on a bar below it is never tapped.
    for (auto f = forms.rbegin(); f != forms.rend(); ++f) {
        auto* bar = dynamic_cast<CButtonBar*>(*f);
        if (!bar) continue;
        for (const CTextButton& b : bar->buttons)
            if (b.IsShown() && b.commandId == button) {
                TapWidget(b);
                Tick(30);
                return true;
            }
        break;
    }
    std::string shown;
    // The failure lists the class of every shown form, bottom first, to tell what covered the
    // expected box.
    for (const CForm* form : forms) shown += " " + ClassName(typeid(*form));
    ADD_FAILURE() << walk_ << " after " << lastStation_ << ": no button " << button << " shows over" << shown;
    return false;
}

void ScreenWalk::TextBoxDrawn(const CTextBoxDrawing& drawing) {
    // Called by the game while DrawAfresh redraws widgets one by one; drawingForm_ and
    // drawingWidget_ name the owner. The ink rows start as 0 and -1, which marks a text without
    // ink rows; CheckTextsOnFrames skips those.
    Drawn drawn{drawing, drawing.text ? drawing.text : "", drawingForm_, drawingWidget_, 0, -1};
    // The rows the glyphs' ink takes, from the strip of the font they are drawn with: a strip has
    // blank rows above and below its glyphs, and a text whose blank rows lie on a border does not
    // show on it.
    const CBitmapFont* font = Game()->fonts ? Game()->fonts->CurrentFont() : nullptr;
    // Only strips with encoding 0 are read as raw bytes, where any non-zero byte is ink.
    if (font && font->HasStrip() && font->Strip().encoding == 0 && drawing.linesDrawn > 0) {
        const CPictureData& strip = font->Strip();
        i32 top = strip.height, bottom = -1;
        for (char c : drawn.text) {
            const u8 code = static_cast<u8>(c);
            // Each glyph's rows are measured once per font and character: a new entry starts as
            // (strip height, -1), no ink, and a glyph with no ink, such as a space, stays that way
            // and widens nothing.
            auto [rows, fresh] = glyphRows_.try_emplace({font, code}, strip.height, -1);
            if (fresh) {
                // The glyph's columns, cut at the strip's right edge.
                const i32 first = font->FirstColumn(code), end = std::min<i32>(first + font->Width(code), strip.width);
                for (i32 row = 0; row < strip.height; ++row)
                    for (i32 column = first; column < end; ++column)
                        if (strip.data[static_cast<size_t>(row) * strip.width + column] != 0) {
                            rows->second.first = std::min(rows->second.first, row);
                            rows->second.second = std::max(rows->second.second, row);
                        }
            }
            top = std::min(top, rows->second.first);
            bottom = std::max(bottom, rows->second.second);
        }
        if (bottom >= top) {
            // From the first line's top to the last line's bottom ink: with top 10, three lines of
            // 12 and ink rows 2..9, the ink runs from y 12 to 10 + 24 + 9 = 43.
            drawn.inkTop = drawing.top + top;
            drawn.inkBottom = drawing.top + (drawing.linesDrawn - 1) * drawing.lineHeight + bottom;
        }
    }
    drawn_.push_back(std::move(drawn));
}

void ScreenWalk::Grab(Rgb565Image& image) const {
    // The frame buffer itself, read into a buffer kept from the last time: a walk reads it thousands
    // of times, and a fresh copy each time costs more than the game's drawing does.
    const CVideo* video = Game()->video.get();
    // The image takes the window's size each time, so a window that changes size between grabs
    // gives images of different sizes, which CompareFrames reports.
    image.width = video->Width();
    image.height = video->Height();
    video->CopyRectOut(0, 0, image.width, image.height, image.pixels);
}

void ScreenWalk::DrawAfresh(Rgb565Image& fresh) {
    CVideo* video = Game()->video.get();
    const std::vector<CForm*> forms = ShownForms();
    // The screen as shown is kept in saved_ and put back at the end, so what the game presents
    // next is not changed by this drawing.
    Grab(saved_);
    // Flags and widget states are saved here and put back in the same order at the end; both loops
    // must skip the same null widgets, or the states land on the wrong widgets.
    std::vector<u8> formFlags;
    std::vector<u16> widgetStates;
    for (CForm* form : forms) {
        formFlags.push_back(form->flags);
        for (int i = 0; i < form->widgets.GetCount(); ++i)
            if (CWidget* w = form->widgets.At<CWidget>(i)) widgetStates.push_back(w->state);
    }

    // Every shown form is marked for a full redraw, so the front form's Draw paints all of it
    // rather than its dirty parts only.
    for (CForm* form : forms) form->flags |= kFormRedrawAll;
    forms.front()->Draw();
    Grab(fresh);

    // A text view's rows are drawn as they roll in (their widths are checked apart), and a
    // scrolling text's lines as it steps: neither draws them again here.
    drawn_.clear();
    // The watcher is set only for this pass, after the full draw, so each text is recorded once
    // and with the widget that drew it.
    previousWatcher_ = SetTextBoxWatcher(this);
    for (CForm* form : forms)
        for (int i = 0; i < form->widgets.GetCount(); ++i) {
            CWidget* w = form->widgets.At<CWidget>(i);
            if (!w || !w->IsShown() || dynamic_cast<CTextView*>(w) || dynamic_cast<CTimedText*>(w)) continue;
            drawingForm_ = form;
            drawingWidget_ = w;
            w->Draw();
        }
    SetTextBoxWatcher(previousWatcher_);
    previousWatcher_ = nullptr;
    drawingForm_ = nullptr;
    drawingWidget_ = nullptr;

    // Each frame's sides drawn alone over a colour no picture of the game uses: what differs from it
    // afterwards is the border's own ink (a piece's see-through part, inside, is no border).
    frames_.clear();
    for (CForm* form : forms)
        for (int i = 0; i < form->widgets.GetCount(); ++i) {
            auto* frame = dynamic_cast<CPicture*>(form->widgets.At<CWidget>(i));
            if (!frame || !frame->IsShown() || !frame->frameSet || !frame->frameSet[0]) continue;
            FrameSides f{form, frame, {frame->x, frame->y, frame->w, frame->h}, {}, {}};
            // The border pieces: top-left gives the left border's width and the top's height, the
            // bottom-left the bottom's height, the top-right the right border's width.
            const CPictureData* topLeft = frame->frameSet[0]->Picture();
            const CPictureData* bottomLeft = frame->frameSet[2] ? frame->frameSet[2]->Picture() : nullptr;
            const CPictureData* topRight = frame->frameSet[6] ? frame->frameSet[6]->Picture() : nullptr;
            // The sides' bits in frame->sides, in the order left, right, top, bottom; a side whose
            // bit is off keeps an empty rect and is skipped in the checks.
            const u32 sideFlags[kSideCount] = {0x02, 0x08, 0x01, 0x04};
            // Left and top both come from the top-left piece: its width for the left side, its
            // height for the top.
            const CPictureData* pieces[kSideCount] = {topLeft, topRight, topLeft, bottomLeft};
            for (int side = 0; side < kSideCount; ++side) {
                const CPictureData* piece = pieces[side];
                if (!piece || !(frame->sides & sideFlags[side])) continue;
                // Side strips are cut to the frame's size: a 200 x 100 frame at 10,20 with an 8 x
                // 6 top-left piece has its left side at 10,20 8 x 100 and its top at 10,20 200 x
                // 6, and with an 8-wide top-right piece its right side at 202,20.
                if (side == kLeft || side == kRight) {
                    const int w = std::min<int>(piece->width, frame->w);
                    f.sides[side] = {side == kLeft ? frame->x : frame->x + frame->w - w, frame->y, w, frame->h};
                } else {
                    const int h = std::min<int>(piece->height, frame->h);
                    f.sides[side] = {frame->x, side == kTop ? frame->y : frame->y + frame->h - h, frame->w, h};
                }
            }
            // The frame's area is filled with kUnused, and its fill is zeroed for this one Draw
            // and then put back, so the copied sides hold kUnused wherever the border has no ink.
            video->FillRect(f.outer.x, f.outer.y, f.outer.w, f.outer.h, kUnused);
            const u32 fill = frame->fill;
            frame->fill = 0;
            frame->Draw();
            frame->fill = fill;
            for (int side = 0; side < kSideCount; ++side) {
                const Rect& r = f.sides[side];
                if (r.w <= 0 || r.h <= 0) continue;
                // A side whose pixels cannot be copied is emptied, and the checks then skip it.
                if (!video->CopyRectOut(r.x, r.y, r.w, r.h, f.pixels[side])) f.pixels[side].clear();
            }
            frames_.push_back(std::move(f));
        }

    // The screen shown before this call is put back, which also wipes the kUnused fills and the
    // single frames drawn above.
    video->CopyRectIn(0, 0, saved_.width, saved_.height, saved_.pixels);
    size_t f = 0, s = 0;
    for (CForm* form : forms) {
        form->flags = formFlags[f++];
        for (int i = 0; i < form->widgets.GetCount(); ++i)
            if (CWidget* w = form->widgets.At<CWidget>(i)) w->state = widgetStates[s++];
    }
}

void ScreenWalk::WidgetAt(int px, int py, const CForm*& form, const CWidget*& widget) const {
    // Defaults to the screen with no widget, which is the answer for a point nothing else covers.
    const std::vector<CForm*> forms = ShownForms();
    form = forms.front();
    widget = nullptr;
    for (auto f = forms.rbegin(); f != forms.rend(); ++f) {
        const std::vector<const CWidget*> widgets = DrawnWidgets(**f);
        // Within a form the last drawn widget is tried first, since it lies on top; the first
        // shown widget that holds the point is returned.
        for (auto w = widgets.rbegin(); w != widgets.rend(); ++w)
            if (*w && (*w)->IsShown() && (*w)->Contains(px, py)) {
                form = *f;
                widget = *w;
                return;
            }
        // A dialog covers what lies below it, even where it has no widget.
        const Rect r{static_cast<int>((*f)->x), static_cast<int>((*f)->y), static_cast<int>((*f)->width),
                     static_cast<int>((*f)->height)};
        // The screen itself is not counted here, so a point on the screen outside its widgets
        // keeps the null widget.
        if (*f != forms.front() && Overlaps(r, px, py)) {
            form = *f;
            return;
        }
    }
}

std::string ScreenWalk::PlaceOf(const CForm* form, const CWidget* widget) const {
    std::string place = form ? ClassName(typeid(*form)) : std::string("?");
    // Such as "CPanelScreen CTextLink#12"; Add removes duplicates by this text and Finish matches
    // known findings as a prefix of it, so the format must stay stable.
    if (widget) place += " " + ClassName(typeid(*widget)) + "#" + std::to_string(widget->id);
    return place;
}

void ScreenWalk::Add(const std::string& station, const std::string& place, Check check, const std::string& detail) {
    const std::string key = place + "|" + CheckName(check);
    // Only the first station to find a place and check records it; later finds of the same pair
    // are dropped, so one finding stands for the whole walk.
    if (!findingKeys_.insert(key).second) return;
    findings_.push_back({station, place, check, detail});
}

std::vector<std::string> ScreenWalk::Found(Check check) const {
    std::vector<std::string> found;
    for (const Finding& f : findings_)
        if (f.check == check) found.push_back(f.place + ": " + f.detail);
    return found;
}

void ScreenWalk::Reach(const std::string& name) {
    // The order of first reaching is kept; a name reached again is not repeated.
    if (std::find(reached_.begin(), reached_.end(), name) == reached_.end()) reached_.push_back(name);
}

void ScreenWalk::CheckTexts(const std::string& station) {
    for (const Drawn& drawn : drawn_) {
        const CTextBoxDrawing& d = drawn.box;
        const std::string& text = drawn.text;
        const CWidget* widget = drawn.widget;
        // A box with no drawn lines shows nothing to check.
        if (d.linesDrawn == 0) continue;
        const std::string place = PlaceOf(drawn.form, widget);
        std::ostringstream box;
        box << d.right - d.left << " x " << d.bottom - d.top << " at " << d.left << "," << d.top;
        if (d.cut) {
            Add(station, place, Check::kTextCut,
                Quoted(text) + ": " + std::to_string(d.linesDrawn) + " line(s) shown in the box " + box.str() +
                    ", the rest cut");
        }
        // The glyphs must stay inside the element (the widget they belong to, else their own box); an
        // outlined text's outline stands out by up to two pixels.
        constexpr int kOutline = 2;
        // The widget's bounds widened by the outline on each side: a widget at x 10, 100 wide,
        // allows ink from x 8 up to x 111, and ink at 112 is reported.
        const int left = (widget ? widget->x : d.left) - kOutline;
        const int right = (widget ? widget->x + widget->w : d.right) + kOutline;
        const int bottom = (widget ? widget->y + widget->h : d.bottom) + kOutline;
        std::ostringstream element;
        if (widget)
            element << "the element " << widget->w << " x " << widget->h << " at " << widget->x << "," << widget->y;
        else
            element << "the box " << box.str();
        if (d.inkRight >= right || d.inkLeft < left) {
            std::ostringstream detail;
            detail << Quoted(text) << ": glyphs from x " << d.inkLeft << " to " << d.inkRight << " in " << element.str();
            Add(station, place, Check::kTextPastEdge, detail.str());
        }
        // The bottom, one past the last ink row: top 50, two lines of 14 and glyphs 12 high give
        // 76, reported as y 75.
        const int inkBottom = d.top + (d.linesDrawn - 1) * d.lineHeight + d.glyphHeight;
        if (inkBottom > bottom) {
            std::ostringstream detail;
            detail << Quoted(text) << ": glyphs down to y " << inkBottom - 1 << " in " << element.str();
            Add(station, place, Check::kTextBelowElement, detail.str());
        }
    }
}

int ScreenWalk::InsideBrightness(const Rect& r, Side side) const {
    // The line of pixels along the border's inner edge, as the screen shows it: texts and pictures
    // cover some of it, the inside (a colour, or a grain of close colours) the most.
    std::vector<int> line;
    const bool across = side == kTop || side == kBottom;
    // The row or column just inside the border strip: right of a left side, left of a right side,
    // below a top, above a bottom.
    const int fixed = side == kLeft ? r.x + r.w : side == kRight ? r.x - 1 : side == kTop ? r.y + r.h : r.y - 1;
    const int from = across ? r.x : r.y, to = across ? r.x + r.w : r.y + r.h;
    for (int k = from; k < to; ++k) {
        const int x = across ? k : fixed, y = across ? fixed : k;
        // Pixels off the window are left out; a line with none gives -1, which turns the contrast
        // test off.
        if (x >= 0 && y >= 0 && x < fresh_.width && y < fresh_.height) line.push_back(Brightness(fresh_.At(x, y)));
    }
    if (line.empty()) return -1;
    // The median, so texts and pictures that cover less than half the line do not move it.
    std::nth_element(line.begin(), line.begin() + line.size() / 2, line.end());
    return line[line.size() / 2];
}

void ScreenWalk::CheckTextsOnFrames(const std::string& station) {
    const std::vector<CForm*> forms = ShownForms();
    const auto* panel = dynamic_cast<const CPanelScreen*>(forms.front());
    static const char* const kSideNames[kSideCount] = {"left", "right", "top", "bottom"};
    for (const Drawn& drawn : drawn_) {
        const CTextBoxDrawing& d = drawn.box;
        if (d.linesDrawn == 0 || d.inkRight < d.inkLeft || drawn.inkBottom < drawn.inkTop) continue;
        // The element the text belongs to: where it stands decides which frames hold it.
        const int ex = drawn.widget ? drawn.widget->x : d.left, ey = drawn.widget ? drawn.widget->y : d.top;
        // A text meets the frames of its own form, and a hosted page's texts those of the screen that
        // hosts it; a dialog's texts lie over the frames below it, which it covers.
        const bool hosted = panel && drawn.form == panel->HostedPage();
        // The dialogs shown over the text's form hide what lies under them, its borders too.
        std::vector<Rect> over;
        // Forms after the text's own in ShownForms lie above it; a hosted page is not counted as
        // covering the screen that hosts it. A form not in the list finds none above.
        for (auto form = std::find(forms.begin(), forms.end(), drawn.form); form != forms.end(); ++form)
            if (*form != drawn.form && !(panel && *form == panel->HostedPage()))
                over.push_back({static_cast<int>((*form)->x), static_cast<int>((*form)->y),
                                static_cast<int>((*form)->width), static_cast<int>((*form)->height)});
        auto hidden = [&](int x, int y) {
            return std::any_of(over.begin(), over.end(), [&](const Rect& r) { return Overlaps(r, x, y); });
        };
        for (const FrameSides& f : frames_) {
            // Only frames of the text's own form, or of the hosting screen for a hosted page's
            // text; the frame the text itself belongs to, and frames not holding the element's
            // top-left corner, are skipped.
            if (f.form != drawn.form && !(hosted && f.form == forms.front())) continue;
            if (drawn.widget == f.frame || !Overlaps(f.outer, ex, ey)) continue;
            for (int side = 0; side < kSideCount; ++side) {
                const Rect& r = f.sides[side];
                if (f.pixels[side].empty()) continue;
                // An element that begins on a side border belongs to the border's edge, not inside
                // the frame; a title that begins on the top border is what this looks for.
                if ((side == kLeft || side == kRight) && Overlaps(r, ex, ey)) continue;
                // Texts begin right beside a left border, the margin every page keeps; a line that ends
                // beside a right border has run out of room and touches it.
                const int x0 = std::max(d.inkLeft, r.x);
                // The ink's span cut to the side's strip; when the text misses the strip the range
                // is empty and the loops do not run.
                const int x1 = std::min(d.inkRight + (side == kRight ? 1 : 0), r.x + r.w - 1);
                const int y0 = std::max(drawn.inkTop, r.y), y1 = std::min(drawn.inkBottom, r.y + r.h - 1);
                // A border pixel counts where the player sees it (the screen shows the frame's own
                // colour there, not a box drawn over it) and where it stands out from the inside next
                // to the border: a piece's shading that fades into the inside is no line to keep clear of.
                const int inside = InsideBrightness(r, static_cast<Side>(side));
                // A border pixel must differ from the inside's median brightness by at least 24 to
                // count.
                constexpr int kContrast = 24;
                int foundX = -1, foundY = -1;
                for (int y = y0; y <= y1 && foundX < 0; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        // The side's copied pixels are kept row by row at its own width, so the
                        // index is taken from the strip's corner.
                        const u16 border = f.pixels[side][static_cast<size_t>(y - r.y) * r.w + (x - r.x)];
                        if (border == kUnused || fresh_.At(x, y) != border || hidden(x, y)) continue;
                        if (inside >= 0 && std::abs(Brightness(border) - inside) < kContrast) continue;
                        foundX = x;
                        foundY = y;
                        break;
                    }
                // Only the first such pixel of each side is reported, with its place on screen.
                if (foundX < 0) continue;
                std::ostringstream detail;
                detail << Quoted(drawn.text) << ": glyphs from x " << d.inkLeft << " to " << d.inkRight << ", y "
                       << drawn.inkTop << " to " << drawn.inkBottom << " reach the " << kSideNames[side]
                       << " border of " << PlaceOf(f.form, f.frame) << " (" << f.outer.w << " x " << f.outer.h
                       << " at " << f.outer.x << "," << f.outer.y << "), drawn at " << foundX << "," << foundY;
                Add(station, PlaceOf(drawn.form, drawn.widget), Check::kTextOverFrame, detail.str());
            }
        }
    }
}

void ScreenWalk::CheckTextViewRows(const std::string& station) {
    // The rows a text view holds were drawn when they rolled in, not on a redraw; they must fit its
    // width too.
    for (const CForm* form : ShownForms()) {
        // A message box's text view is never placed as a widget: it is shown while the box is.
        const auto* bar = dynamic_cast<const CButtonBar*>(form);
        for (const CWidget* widget : DrawnWidgets(*form)) {
            const auto* view = dynamic_cast<const CTextView*>(widget);
            const bool served = bar && view == bar->servedView;
            // The box's served view is checked even though it is not placed as a shown widget;
            // views without fonts cannot be measured and are skipped.
            if (!view || !(served || view->IsShown()) || !view->fonts) continue;
            view->fonts->Select(view->font, 0, 0);
            // A centred view keeps no margin: a view 200 wide with margin 8 leaves 192, and a row
            // measured 195 (193 of ink) is reported.
            const i32 room = static_cast<i32>(view->w) - (view->centred ? 0 : view->margin);
            for (u32 r = 0; r < view->rows.Count(); ++r) {
                const char* text = view->rows.At(r).text.GetText();
                i32 widest = 0, lines = 0;
                view->fonts->MeasureText(text, 0x7FFF, widest, lines);
                // widest is the advance of the glyphs plus one; the last glyph's own gap is no ink.
                const i32 ink = widest - 2;
                if (ink > room)
                    Add(station, PlaceOf(form, view), Check::kTextPastEdge,
                        Quoted(text) + ": a row " + std::to_string(ink) + " wide in a view with " +
                            std::to_string(room) + " for it");
            }
        }
    }
}

void ScreenWalk::CheckPlaces(const std::string& station) {
    const int width = Game()->video->Width(), height = Game()->video->Height();
    for (const CForm* form : ShownForms()) {
        // A form of zero width or height is not checked against the window.
        if (form->width > 0 && form->height > 0 &&
            (static_cast<int>(form->x + form->width) > width || static_cast<int>(form->y + form->height) > height)) {
            std::ostringstream detail;
            detail << form->width << " x " << form->height << " at " << form->x << "," << form->y << " in a window of "
                   << width << " x " << height;
            Add(station, PlaceOf(form, nullptr), Check::kOutsideWindow, detail.str());
        }
        for (int k = 0; k < form->widgets.GetCount(); ++k) {
            const CWidget* w = form->widgets.At<CWidget>(k);
            // Hidden widgets, and those with zero width or height, are skipped for both the window
            // and the overlap checks.
            if (!w || !w->IsShown() || w->w == 0 || w->h == 0) continue;
            if (w->x + w->w > width || w->y + w->h > height) {
                std::ostringstream detail;
                detail << w->w << " x " << w->h << " at " << w->x << "," << w->y << " in a window of " << width
                       << " x " << height;
                Add(station, PlaceOf(form, w), Check::kOutsideWindow, detail.str());
            }
            // Overlap is checked only between shown bitmap buttons of one form, each pair once;
            // the test is strict, so a button ending at x 10 beside one starting at x 10 does not
            // count.
            if (!dynamic_cast<const CBitmapButton*>(w)) continue;
            for (int m = k + 1; m < form->widgets.GetCount(); ++m) {
                const CWidget* o = form->widgets.At<CWidget>(m);
                if (!o || !o->IsShown() || !dynamic_cast<const CBitmapButton*>(o)) continue;
                if (w->x < o->x + o->w && o->x < w->x + w->w && w->y < o->y + o->h && o->y < w->y + w->h) {
                    std::ostringstream detail;
                    detail << w->w << " x " << w->h << " at " << w->x << "," << w->y << " and " << PlaceOf(form, o)
                           << ", " << o->w << " x " << o->h << " at " << o->x << "," << o->y;
                    Add(station, PlaceOf(form, w), Check::kButtonsOverlap, detail.str());
                }
            }
        }
    }
}

void ScreenWalk::CheckPictures(const std::string& station) {
    auto where = [](const CWidget& w) {
        return std::to_string(w.w) + " x " + std::to_string(w.h) + " at " + std::to_string(w.x) + "," +
               std::to_string(w.y);
    };
    for (const CForm* form : ShownForms())
        for (int k = 0; k < form->widgets.GetCount(); ++k) {
            const CWidget* w = form->widgets.At<CWidget>(k);
            if (!w || !w->IsShown()) continue;
            if (const auto* view = dynamic_cast<const CPictureView*>(w)) {
                // A picture view counts as showing its placeholder when none of its four sources
                // is set.
                if (!view->picture && !view->rawPicture && !view->placeholder && !view->emptyBlank)
                    Add(station, PlaceOf(form, w), Check::kPlaceholder, "shows the placeholder in " + where(*w));
                continue;
            }
            // A picture widget whose pictures are not there draws nothing at all.
            bool missing = false;
            if (const auto* frame = dynamic_cast<const CPicture*>(w))
                missing = frame->frameSet == nullptr || frame->frameSet[0] == nullptr;
            else if (const auto* animation = dynamic_cast<const CAnimation*>(w))
                missing = animation->source != 0 ? animation->basePicture == nullptr
                                                 : animation->frames == nullptr || animation->frames[0] == nullptr;
            else if (const auto* button = dynamic_cast<const CBitmapButton*>(w))
                missing = button->hasPictures != 0 && button->pictures[0] == nullptr;
            else if (const auto* panel = dynamic_cast<const CPanel*>(w))
                missing = panel->picture == nullptr;
            if (missing) Add(station, PlaceOf(form, w), Check::kMissingPicture, "draws no picture in " + where(*w));
        }
}

std::vector<Rect> ScreenWalk::MovingParts(bool withTextViews) const {
    std::vector<Rect> parts;
    const std::vector<CForm*> forms = ShownForms();
    // The game screen's 3D view is always masked, since it moves as the game ticks.
    if (auto* view = dynamic_cast<const CGameScreen*>(forms.front())) {
        const auto& v = view->viewState;
        parts.push_back({static_cast<int>(v.viewX), static_cast<int>(v.viewY), static_cast<int>(v.viewWidth),
                         static_cast<int>(v.viewHeight)});
    }
    for (const CForm* form : forms)
        for (int k = 0; k < form->widgets.GetCount(); ++k) {
            const CWidget* w = form->widgets.At<CWidget>(k);
            if (!w || !w->IsShown()) continue;
            // The game view's map follows the player as he walks; a scrolling text draws its lines as
            // it steps, not when the screen is drawn.
            const bool moving = dynamic_cast<const CAnimation*>(w) || dynamic_cast<const CTextEntry*>(w) ||
                                dynamic_cast<const CTimedText*>(w) || dynamic_cast<const CMapView*>(w) ||
                                (withTextViews && dynamic_cast<const CTextView*>(w));
            if (moving) parts.push_back({w->x, w->y, w->w, w->h});
        }
    return parts;
}

void ScreenWalk::CompareFrames(const std::string& station, Check check, const Rgb565Image& expected,
                               const Rgb565Image& got, const std::vector<Rect>& masks) {
    // A size change is reported once, without a pixel count or pictures.
    if (expected.width != got.width || expected.height != got.height) {
        Add(station, "frame", check, "the frame changed its size");
        return;
    }
    // The box starts inverted, left at the width and right at -1, so any differing pixel sets it;
    // masked pixels never count.
    int count = 0, left = got.width, top = got.height, right = -1, bottom = -1;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            if (expected.At(x, y) == got.At(x, y)) continue;
            if (std::any_of(masks.begin(), masks.end(), [&](const Rect& r) { return Overlaps(r, x, y); })) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (count == 0) return;
    // Named by the topmost form and widget under the middle of the differing pixels.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const CForm* form = nullptr;
    const CWidget* widget = nullptr;
    WidgetAt(cx, cy, form, widget);
    // Both frames beside the sheets, for a person to see what differs.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VANTREL_BINARY_DIR) / "screenwalk";
    std::error_code error;
    fs::create_directories(folder, error);
    // The counter rises only for reported differences, so the pictures are numbered one by one per
    // walk under the stem the constructor clears at the start.
    std::string stem = walk_ + "-" + std::to_string(++comparedFrames_);
    std::replace(stem.begin(), stem.end(), ' ', '-');
    testing_support::WritePng((folder / (stem + "-expected.png")).string(), expected, true);
    testing_support::WritePng((folder / (stem + "-got.png")).string(), got, true);
    std::ostringstream detail;
    detail << count << " pixels differ within x " << left << ".." << right << ", y " << top << ".." << bottom
           << " (" << stem << "-expected.png, -got.png)";
    // The station is added to the place, so the same widget differing at several stations gives a
    // finding for each instead of one for the walk.
    Add(station, PlaceOf(form, widget) + " @" + station, check, detail.str());
}

void ScreenWalk::Look(const std::string& station) {
    // Probe must come first: it fills shown_, which is filed below as this station's frame.
    Probe(station);
    CGame* game = Game();
    const u32 id = CurrentScreenId(*game);
    Reach("screen " + std::to_string(id));
    // "screen N", every shown form's class and the station itself, the names Finish compares with
    // this walk's plan items.
    for (const CForm* form : ShownForms()) Reach(ClassName(typeid(*form)));
    Reach(station);
    sheets_[id].push_back({station, shown_});
}

void ScreenWalk::Probe(const std::string& station) {
    lastStation_ = station;
    // tickBeforeProbe_ is cleared while LookAtLoading watches, so a frame caught at its present is
    // probed as it is, without moving the game on.
    if (tickBeforeProbe_) Tick(30);
    // In this void function the failed assertion returns at once, before any grab.
    ASSERT_NE(Game(), nullptr);
    // The frame as shown must be grabbed before DrawAfresh, whose own drawing it is compared with;
    // the text and frame checks below need the drawn_ and frames_ that DrawAfresh fills.
    Grab(shown_);
    CheckTextViewRows(station);
    DrawAfresh(fresh_);
    CompareFrames(station, Check::kStalePixels, fresh_, shown_, MovingParts(true));
    CheckTexts(station);
    CheckTextsOnFrames(station);
    CheckPlaces(station);
    CheckPictures(station);
}

bool ScreenWalk::LookAtLoading(const std::string& station, const std::function<void()>& act) {
    int looks = 0;
    // Each present with a progress dialog among the shown forms becomes a numbered step; presents
    // without one are ignored. The watch captures locals by reference and is removed before they
    // go.
    window->SetPresentWatch([&] {
        const std::vector<CForm*> forms = ShownForms();
        if (std::none_of(forms.begin(), forms.end(), [](const CForm* f) { return dynamic_cast<const CProgressDialog*>(f); }))
            return;
        tickBeforeProbe_ = false;
        Look(station + ", step " + std::to_string(++looks));
        tickBeforeProbe_ = true;
    });
    act();
    window->SetPresentWatch(nullptr);
    if (looks == 0) ADD_FAILURE() << walk_ << ": " << station << ": the loading screen never showed";
    return looks > 0;
}

CScreen* ScreenWalk::Meet(const char* npc) {
    CGameScreen* view = View();
    // The shepherd walks: where she stands is looked up again after a step that found her gone.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const CMonster* person = nullptr;
        // The last monster of the section with that npc id is the one taken.
        if (view->section)
            for (const CMonster& m : view->section->monsters)
                if (m.Type() && m.Type()->npcId && std::strcmp(m.Type()->npcId, npc) == 0) person = &m;
        if (!person) break;
        // The quarters of the creatures' facing: north, west, south, east.
        constexpr i32 kDx[4] = {0, -1, 0, 1}, kDy[4] = {-1, 0, 1, 0};
        // Bits 3 and 4 of the flags give the quarter; the player stands one cell toward it and
        // faces the opposite quarter: for west (1) he stands at x - 1 facing 3 * 90 = 270.
        const int quarter = (person->flags >> 3) & 3;
        PlaceAt(person->x + kDx[quarter], person->y + kDy[quarter], ((quarter + 2) & 3) * 90);
        Use();
        // Up to ten ticks for a new screen; when none comes, the messages shown are closed and the
        // person looked up again, four times at most.
        for (int i = 0; i < 10 && Current() == view; ++i) Tick(30);
        if (Current() != view) {
            Tick(30);  // the talk starts on its first tick, and takes taps from the next
            return Current();
        }
        CloseMessages();
    }
    ADD_FAILURE() << walk_ << ": " << npc << " is not met in " << (view->section ? view->section->GetName() : "no map");
    return nullptr;
}

CTalkScreen* ScreenWalk::TalkWith(const char* npc) {
    CScreen* met = Meet(npc);
    // A person who offers services opens their screen first; it is looked at, then the talk is
    // chosen.
    if (auto* services = dynamic_cast<CServicesScreen*>(met)) {
        Look(std::string("services: ") + npc);
        Service(*services, kServicesTalk);
        Tick(30);
        met = Current();
    }
    auto* talk = dynamic_cast<CTalkScreen*>(met);
    if (!talk) ADD_FAILURE() << walk_ << ": no talk with " << npc;
    return talk;
}

void ScreenWalk::EndTalk(CTalkScreen& talk) {
    TapWidget(talk.exitLink);
    Tick(30);
    // A talk opened from the services screen returns to it, which is left as well.
    if (auto* services = dynamic_cast<CServicesScreen*>(Current())) Leave(*services);
    CloseMessages();
}

bool ScreenWalk::TakeFrom(std::initializer_list<const char*> ids) {
    Use();
    Tick(30);
    Tick(30);  // the panel takes taps from the tick after the one it opened in
    CPanelScreen* panel = Panel();
    // The current screen must be the panel with a container shown; any other opening fails.
    if (Current() != panel || !panel->inventory.lists.IsShowingContainer()) {
        ADD_FAILURE() << walk_ << " after " << lastStation_ << ": no container opens";
        return false;
    }
    bool all = true;
    // A missing id fails the call but does not stop the others being taken.
    for (const char* id : ids) {
        const int entry = EntryOf(Type(id));
        if (entry < 0) {
            ADD_FAILURE() << walk_ << ": " << id << " is not in the container";
            all = false;
            continue;
        }
        TapCell(entry);
        TapWidget(panel->inventory.takeButton);
    }
    ClosePanel();
    // True only when every id was taken and the panel closed back to the game view.
    return all && Current() == View();
}

bool ScreenWalk::InMap(const char* name, i32 x, i32 y, i32 facing, bool calm) {
    // Only the "base" world is searched; a missing world or map gives false without a test
    // failure, unlike a wall.
    CWorld* world = Game()->worlds->FindWorldByShortName("base");
    CMapSection* map = world ? world->FindSectionByName(name) : nullptr;
    if (!map) return false;
    View()->EnterMapAt(world, map, x, y, 0);
    SettleView();
    // Calm runs after the view settles in the new map and before the player is placed.
    if (calm) Calm();
    PlaceAt(x, y, facing);
    // A place the player could never stand on shows what no player sees: the inside of a wall.
    CGameScreen* view = View();
    const CMapCell* cell = view->window.Cell(view->playerX, view->playerY);
    auto wall = [&](u16 index) {
        // kNoCellIndex stands for an empty layer, never a wall.
        return index != kNoCellIndex && view->viewWorld && view->viewWorld->TypeCode(index) == typecode::kWall;
    };
    if (!cell || wall(cell->layer1) || wall(cell->centre)) {
        ADD_FAILURE() << walk_ << ": (" << x << ", " << y << ") of " << name << " is inside a wall";
        return false;
    }
    return view->section == map;
}

bool ScreenWalk::Service(CServicesScreen& services, u32 command) {
    // buttons and menuButtons run in parallel: the command at index i is tapped through the menu
    // button at the same index.
    for (size_t i = 0; i < services.buttons.size(); ++i)
        if (static_cast<u32>(services.buttons[i].command) == command) {
            TapWidget(services.menuButtons[i]);
            Tick(30);
            return true;
        }
    ADD_FAILURE() << walk_ << ": no service " << command;
    return false;
}

void ScreenWalk::Leave(CServicesScreen& services) {
    Tick(30);
    TapWidget(services.leaveButton);
    SettleView();
}

CTextLink* ScreenWalk::Link(CTalkScreen& talk, const char* text, u32 command) {
    // Command 0 matches by the link's text; any other matches by command alone and ignores text.
    // Plain links are searched before answer links, and the first shown match wins.
    for (const auto* set : {&talk.links, &talk.answerLinks})
        for (const auto& link : *set)
            if (link->IsShown() && (command ? link->commandId == command : std::strcmp(link->text.GetText(), text) == 0))
                return link.get();
    ADD_FAILURE() << walk_ << " after " << lastStation_ << ": no link " << (text ? text : "") << " " << command;
    return nullptr;
}

void ScreenWalk::TapLink(CTalkScreen& talk, const char* text, u32 command) {
    if (CTextLink* link = Link(talk, text, command)) {
        // A tick before the tap and one after, so the talk can take it and answer.
        Tick(30);
        TapWidget(*link);
        Tick(30);
    }
}

void ScreenWalk::Dialog(const std::string& station, const std::function<void()>& open,
                        const std::function<void()>& close, const std::function<void()>& inside, bool closingActs) {
    Tick(30);
    // The form count, moving parts and frame are taken before opening; moving parts leave text
    // views in, so they are compared as well.
    const size_t formsBefore = ShownForms().size();
    const std::vector<Rect> moving = MovingParts(false);
    Rgb565Image before;
    Grab(before);
    open();
    // open must add at least one form, and after close the count must be back where it was, or the
    // station fails without the closed look.
    if (ShownForms().size() <= formsBefore) {
        ADD_FAILURE() << walk_ << ": " << station << " did not open";
        return;
    }
    Look(station);
    if (inside) inside();
    close();
    Tick(30);
    if (ShownForms().size() != formsBefore) {
        ADD_FAILURE() << walk_ << ": " << station << " did not close";
        return;
    }
    Probe(station + ", closed");
    // Unless closing is meant to change the screen, the screen after closing must match the one
    // before opening outside the moving parts, or the pixels the dialog left behind are reported.
    if (!closingActs) CompareFrames(station, Check::kLeftBehind, before, shown_, moving);
}

void ScreenWalk::WriteSheets() const {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VANTREL_BINARY_DIR) / "screenwalk";
    std::error_code error;
    fs::create_directories(folder, error);
    std::map<std::string, std::string> owners;
    // Each plan item's name mapped to the walk that owns it; a name in several items keeps the
    // last.
    for (const PlanItem& item : WalkPlan()) owners[item.name] = item.walk;
    for (const auto& [id, frames] : sheets_) {
        // A screen's sheet comes from the walk that owns it; another walk that shows more of it (a
        // dialog of its own over it) writes its frames to a sheet of its own beside it.
        if (frames.empty()) continue;
        const auto owner = owners.find("screen " + std::to_string(id));
        const bool owned = owner != owners.end() && owner->second == walk_;
        constexpr int kColumns = 3, kGap = 8;
        // The first frame sets every cell's size; a larger later frame is cut to it.
        const int frameW = frames.front().image.width, frameH = frames.front().image.height;
        // Three frames to a row with gaps of 8 around them: five 320 x 240 frames make two rows of
        // three columns, 3 * 320 + 4 * 8 = 992 by 2 * 240 + 3 * 8 = 504.
        const int rows = static_cast<int>((frames.size() + kColumns - 1) / kColumns);
        const int columns = std::min<int>(kColumns, static_cast<int>(frames.size()));
        Rgb565Image sheet;
        sheet.width = columns * frameW + (columns + 1) * kGap;
        sheet.height = rows * frameH + (rows + 1) * kGap;
        sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0x4208);
        std::ostringstream legend;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Rgb565Image& image = frames[i].image;
            const int x0 = kGap + static_cast<int>(i % kColumns) * (frameW + kGap);
            const int y0 = kGap + static_cast<int>(i / kColumns) * (frameH + kGap);
            for (int y = 0; y < std::min(frameH, image.height); ++y)
                for (int x = 0; x < std::min(frameW, image.width); ++x)
                    sheet.pixels[static_cast<size_t>(y0 + y) * sheet.width + x0 + x] = image.At(x, y);
            StampNumber(sheet, x0, y0, static_cast<int>(i + 1));
            legend << i + 1 << ": " << frames[i].caption << "\n";
        }
        std::string name = ScreenName(id) + (owned ? "" : " by " + walk_);
        std::replace(name.begin(), name.end(), ' ', '-');
        // Ids below 10 get a leading zero so the files sort by id: screen 3 "talk" would become
        // "03-talk".
        if (id < 10) name = "0" + name;
        const fs::path png = folder / (name + ".png");
        EXPECT_TRUE(testing_support::WritePng(png.string(), sheet, true)) << png;
        // The legend beside the picture gives each number's station, and the same lines go to the
        // output.
        std::ofstream(folder / (name + ".txt")) << legend.str();
        std::cout << "[ sheet    ] " << png.string() << "\n" << legend.str();
    }
}

void ScreenWalk::Finish() {
    std::cout << "[ reached  ] " << walk_ << ":";
    for (const std::string& name : reached_) std::cout << "\n    " << name;
    std::cout << "\n";
    WriteSheets();

    const std::vector<KnownFinding>& known = KnownFindings();
    for (const Finding& f : findings_) {
        // A finding is known when its check matches and its place begins with the known place;
        // known ones are printed with their issue point and do not fail.
        const auto match = std::find_if(known.begin(), known.end(), [&](const KnownFinding& k) {
            return k.check == f.check && f.place.rfind(k.place, 0) == 0;
        });
        if (match != known.end()) {
            std::cout << "[ known    ] point " << match->issuePoint << ": " << f.place << ": " << CheckName(f.check)
                      << ": " << f.detail << " (at " << f.station << ")\n";
            continue;
        }
        ADD_FAILURE() << walk_ << " at " << f.station << ": " << f.place << ": " << CheckName(f.check) << ": "
                      << f.detail;
    }
    // Only this walk's plan items must be reached; a name counts when Reach recorded it exactly.
    for (const PlanItem& item : WalkPlan())
        if (walk_ == item.walk && std::find(reached_.begin(), reached_.end(), item.name) == reached_.end())
            ADD_FAILURE() << walk_ << " did not reach " << item.name;
}

}  // namespace screenwalk
