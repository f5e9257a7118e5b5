// The screen walk: the real game on the built world, driven through its screens and dialogs as a
// player reaches them, with every state it stands in looked at the same way. At each look the walk
// finds
// - texts that do not fit: the text boxes drawn, watched as the fonts draw them, that lost lines for
//   want of room, or whose glyphs pass the box's edge (a word wider than the element), or that run
//   onto a border of a frame they stand inside, left, right, top or bottom (an element laid out
//   wider or higher than the frame's inside, a title over the frame's top); the rows of text views,
//   a message box's too, that are wider than their view;
// - widgets and forms that lie outside the window, and buttons that lie over one another (a tap there
//   goes to one of them, and a press draws its picture over the other);
// - picture views that show the missing-picture placeholder;
// - stale pixels: the frame as the screen drew it step by step differs from the same state drawn
//   afresh, or a dialog that closed left the screen under it changed.
// Each look puts the frame on the contact sheet of the screen: screenwalk/<id>-<screen>.png in the build
// folder, from the walk that the plan makes the screen's owner (another walk's frames of it go to
// <id>-<screen>-by-<walk>.png), each frame numbered and a legend beside it in a .txt. A look also
// names what it reached: the screen, every form shown (dialogs, hosted pages) and the station itself.
// A walk fails for a finding that the table of known findings does not hold, and for a station or
// dialog of its plan that it did not reach. Frames that differ where they should not are written
// beside the sheets as <walk>-<n>-expected.png and -got.png.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "display/TextBoxWatch.h"
#include "tests/app/PanelPlayRig.h"
#include "tests/support/Png.h"

class CCreatePlayerScreen;
class CEnchantSelectDialog;
class CForm;
class CListBox;
class CTextEntryDialog;
class CServicesScreen;
class CTalkScreen;
class CTextLink;
class CWidget;
struct CItemInstance;

namespace screenwalk {

enum class Check {
    kTextCut,
    kTextPastEdge,
    kTextBelowElement,
    kTextOverFrame,
    kOutsideWindow,
    kPlaceholder,
    kMissingPicture,
    kButtonsOverlap,
    kStalePixels,
    kLeftBehind,
};
const char* CheckName(Check check);

struct Finding {
    std::string station;  // where the walk stood
    std::string place;    // the form and widget ("CSpellBookDialog CTextLabel#220")
    Check check;
    std::string detail;
};

// A finding that another part of the work mends: the walk lists it and passes. `place` is matched
// against the start of a finding's place.
struct KnownFinding {
    const char* place;
    Check check;
    int issuePoint;
    const char* what;
};
const std::vector<KnownFinding>& KnownFindings();

// Which walk reaches each screen, dialog, page and station of the game.
struct PlanItem {
    const char* walk;
    const char* name;  // "screen 9", a form's class, or a station's name
};
const std::vector<PlanItem>& WalkPlan();
// The names a screen's id is shown as ("9 main menu").
std::string ScreenName(u32 id);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class ScreenWalk : public testing_support::PanelPlayRig, private ITextBoxWatcher {
public:
    explicit ScreenWalk(const char* walkName);
    ~ScreenWalk();
    ScreenWalk(const ScreenWalk&) = delete;
    ScreenWalk& operator=(const ScreenWalk&) = delete;

    // The new game in town, its player with the face that character creation gives by default: the
    // walks that start here skip creation, but no player of the game is without a face.
    bool StartInTown();
    // A new game begun as a player begins one, through the intro and creation with the character as
    // the creation screen opens it (named "Player", the first face), then the player on the town
    // square, the townsfolk about.
    bool StartAsCreated();

    // Looks at what is shown now, after a tick that draws what is pending.
    void Look(const std::string& station);
    // The checks of a look, without a frame on the sheet.
    void Probe(const std::string& station);
    // A dialog over what is shown: `open` must show one more form; the walk looks at it, runs
    // `inside` (which may look at more), then `close`. The screen under it must then be drawn as
    // cleanly as afresh, and, unless `closingActs` (the closing changes what the screen shows), look
    // as it did before the dialog opened.
    void Dialog(const std::string& station, const std::function<void()>& open, const std::function<void()>& close,
                const std::function<void()>& inside = {}, bool closingActs = false);
    // A row of a list box, tapped, and a tick.
    void TapRow(const CListBox& list, i32 row);
    // The enchant selection's row of an item, chosen with a tap (paging down until it shows); false,
    // with a failure, when the selection does not offer it.
    bool ChooseItem(CEnchantSelectDialog& selection, const CItemInstance* item);
    // The main menu's entry of that text, tapped, and the ticks for what it opens.
    bool ChooseInMenu(const char* entry);
    // From the start of the program on the built world: past the title, the main menu's "Start new
    // game", the intro's pages turned with a key, the creation screen; null, with a failure, when one
    // of them does not come.
    CCreatePlayerScreen* StartCreation();
    // The message box or prompt shown on top answered with one of its buttons (CButtonBar::kOk ...),
    // tapped once it takes taps; false when no such button shows.
    bool Answer(u32 button);
    // The keyboard's field emptied with its delete key, then its keys tapped for a text as a player
    // types it: a letter by its key whatever the shift shows, a blank by the space key. The text the
    // field holds then (capitals where the keyboard gives them).
    std::string TypeName(CTextEntryDialog& keyboard, const std::string& text);
    // The field emptied, caps lock on, and the letter widest in the field's font typed until the field
    // takes no more: the widest name the keyboard accepts.
    std::string TypeWidestName(CTextEntryDialog& keyboard);
    // Forms shown now, from the current screen up through its hosted page and modal children.
    std::vector<CForm*> ShownForms() const;
    // Looks at each frame that `act` presents while the loading screen shows, as "station, step n":
    // the long operations draw and present it from inside one handler, so that no tick of the walk
    // ever sees it. False, with a failure, when it never showed.
    bool LookAtLoading(const std::string& station, const std::function<void()>& act);
    // The inn entered as a player enters it from the town square: before its door under the inn's
    // sign, facing it, the use key, and the ticks until the inn's room is the map; and left again by
    // its door inside, onto the square before it. False, with a failure, when a door does not lead
    // there.
    bool EnterTheInn();
    bool LeaveTheInn();
    // The person of the current map who stands for the NPC, met as a player meets them: the player on
    // the cell before them, facing them (from behind, the use key would steal), then the use key and
    // the ticks until the talk or the services menu shows. That screen, or null with a failure.
    CScreen* Meet(const char* npc);
    // The talk with a person of the current map as the use key opens it: at once, or through the
    // services menu's "Talk" (the menu looked at first); null, with a failure, when none opens.
    CTalkScreen* TalkWith(const char* npc);
    // "Goodbye" or "Back", then "Leave" on a services menu under the talk; the view idle again.
    void EndTalk(CTalkScreen& talk);
    // The container in front of the player opened with the use key, one item of each type taken from
    // it as the inventory offers them, and the panel closed again; false, with a failure, when a step
    // does not come.
    bool TakeFrom(std::initializer_list<const char*> ids);
    // The player in a map of the vale's world at a cell, looking one way, the creatures there sent
    // away when `calm`; false when the map is not there.
    bool InMap(const char* name, i32 x, i32 y, i32 facing, bool calm = true);
    // The services menu's button of a command, tapped; false, with a failure, when it has none.
    bool Service(CServicesScreen& services, u32 command);
    // "Leave" on the services menu, and the view idle again.
    void Leave(CServicesScreen& services);
    // The shown link of the talk (a topic, a service or an answer) of that text, or of that command
    // when one is given; null, with a failure, when none shows.
    CTextLink* Link(CTalkScreen& talk, const char* text, u32 command = 0);
    void TapLink(CTalkScreen& talk, const char* text, u32 command = 0);

    // Prints the screens, dialogs and stations reached, writes the contact sheets, fails for
    // findings not known and for the walk's plan items not reached.
    void Finish();

    const std::vector<Finding>& Findings() const { return findings_; }
    // The findings of one check, each as "place: detail" (empty when the walk found none).
    std::vector<std::string> Found(Check check) const;

private:
    struct SheetFrame {
        std::string caption;
        testing_support::Rgb565Image image;
    };

    void TextBoxDrawn(const CTextBoxDrawing& drawing) override;
    bool TapKeys(CTextEntryDialog& keyboard, const std::string& text);
    bool EmptyField(CTextEntryDialog& keyboard);
    // The frame drawn afresh from the state the screen is in; then every widget shown draws once more
    // on its own with the text boxes watched, which tells whose each text is. The screen's pixels and
    // redraw marks are put back afterwards, so that the game goes on as it was.
    void DrawAfresh(testing_support::Rgb565Image& fresh);
    void Grab(testing_support::Rgb565Image& image) const;
    void CheckTexts(const std::string& station);
    void CheckTextViewRows(const std::string& station);
    // Texts whose glyphs lie on a border of a frame picture that holds their element: its left, right,
    // top or bottom border.
    void CheckTextsOnFrames(const std::string& station);
    void CheckPlaces(const std::string& station);
    void CheckPictures(const std::string& station);
    // Rectangles whose pixels change by themselves (animations, carets, scrolling text, the 3D view).
    std::vector<Rect> MovingParts(bool withTextViews) const;
    void CompareFrames(const std::string& station, Check check, const testing_support::Rgb565Image& expected,
                       const testing_support::Rgb565Image& got, const std::vector<Rect>& masks);
    void Add(const std::string& station, const std::string& place, Check check, const std::string& detail);
    void Reach(const std::string& name);
    std::string PlaceOf(const CForm* form, const CWidget* widget) const;
    // The topmost shown form and widget at a point (no widget: the form alone).
    void WidgetAt(int px, int py, const CForm*& form, const CWidget*& widget) const;
    void WriteSheets() const;

    std::string walk_;
    std::vector<Finding> findings_;
    std::set<std::string> findingKeys_;
    std::vector<std::string> reached_;
    std::map<u32, std::vector<SheetFrame>> sheets_;
    struct Drawn {
        CTextBoxDrawing box;
        std::string text;
        const CForm* form;
        const CWidget* widget;
        // The rows the glyphs' ink covers, the last included (inkBottom < inkTop: no ink).
        i32 inkTop, inkBottom;
    };
    std::vector<Drawn> drawn_;
    // The rows of a glyph of a font that hold ink, from the glyph's top (first > second: none).
    std::map<std::pair<const void*, u8>, std::pair<i32, i32>> glyphRows_;
    // The pixels each frame shown draws on its borders when drawn alone (a colour no picture uses where
    // it draws none): left, right, top and bottom.
    enum Side { kLeft, kRight, kTop, kBottom, kSideCount };
    struct FrameSides {
        const CForm* form;
        const CWidget* frame;
        Rect outer;
        Rect sides[kSideCount];
        std::vector<u16> pixels[kSideCount];
    };
    std::vector<FrameSides> frames_;
    // The brightness of the frame's inside as the screen shows it along a border's inner edge (the
    // median of that line; -1 when it lies outside the screen).
    int InsideBrightness(const Rect& side, Side which) const;
    const CForm* drawingForm_ = nullptr;
    const CWidget* drawingWidget_ = nullptr;
    ITextBoxWatcher* previousWatcher_ = nullptr;
    int comparedFrames_ = 0;
    testing_support::Rgb565Image shown_, fresh_, saved_;
    std::string lastStation_ = "the start";
    // Off while a look is taken inside a present, where the walk cannot tick.
    bool tickBeforeProbe_ = true;
};

// The class name of an object, without its namespace or decoration.
std::string ClassName(const std::type_info& type);

}  // namespace screenwalk
