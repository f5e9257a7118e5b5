/*
 * Builds and runs the settings screen, where the player sets sound and music volume, screen
 * orientation, 3D view size and the bindings of nine key rows. Enter reloads the shared settings,
 * reads the orientation from the video, and builds every widget through BuildWidgets. Clicks come
 * back through OnCommand, which sends each one to a setter. Each setter writes into the shell's
 * live settings, tells the shell which setting the player chose, and refreshes the widgets that
 * show it. The current orientation picks which of the three key sets and view-size words the rows
 * and arrows read and write.
 */
#include "screens/frontend/SettingsScreen.h"

#include <iterator>

#include "core/Settings.h"
#include "display/Video.h"
#include "screens/ScreenHost.h"
#include "screens/frontend/FrontendWidgets.h"
#include "ui/Layout.h"
#include "sound/SoundManager.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/WidgetHelpers.h"

namespace {

// Element ids of group 46; each control's command id is its element id.
constexpr u32 kTitle = 16;
constexpr u32 kBack = 25;
constexpr u32 kSoundLabel = 587;
// A box's index in this array is the volume it sets, whatever its element id: element 599 sets
// volume 0 and 588 sets volume 1, because OnCommand turns a command into a volume by its position
// here.
constexpr u32 kSoundBoxes[11] = {599, 588, 589, 590, 591, 592, 593, 594, 595, 596, 597};
constexpr u32 kMusicLabel = 598;
constexpr u32 kMusicBoxes[11] = {610, 600, 601, 602, 603, 604, 605, 606, 607, 608, 609};
constexpr u32 kOrientationLabel = 611;
// Index 0 is portrait, 1 left landscape and 2 right landscape, matching the link texts in
// BuildWidgets and the orientation values used throughout the screen.
constexpr u32 kOrientationLinks[3] = {612, 613, 651};
constexpr u32 kViewSizeLabel = 652;
constexpr u32 kViewSizeValue = 653;
constexpr u32 kViewSmaller = 654;
constexpr u32 kViewLarger = 655;
constexpr u32 kKeysHeader = 614;
// These four arrays run in parallel: index r in each is the name label, lower arrow, value label
// and raise arrow of the same key row, and r also indexes the key sets in the settings.
constexpr u32 kRowNames[9] = {615, 616, 617, 618, 152, 623, 624, 625, 626};
constexpr u32 kRowLeft[9] = {631, 633, 634, 635, 649, 636, 637, 638, 639};
constexpr u32 kRowValues[9] = {619, 620, 621, 622, 648, 627, 628, 629, 630};
constexpr u32 kRowRight[9] = {632, 640, 641, 642, 650, 643, 644, 645, 646};
constexpr u32 kDefaultKeys = 647;

constexpr u16 kArrowLeftPicture = 4154;  // normal, then pressed
constexpr u16 kArrowRightPicture = 4156;

constexpr u32 kLabelColour = kFrontendLabelColour;
constexpr u32 kValueColour = 0x64C8C8;
constexpr u32 kSelectedLinkColour = 0xFFFFFF;
constexpr u32 kBoxLit = 0xC8C8C8;
constexpr u32 kBoxDark = 0x585858;

struct Choice {
    const char* name;
    u32 value;
};

// These are the commands a handheld row can be bound to. The row stores the value, and its arrows
// step through the positions here. Entry 0 is also what FindKeyCommand returns for any value it
// does not find.
constexpr Choice kCommands[kKeyCommandCount] = {
    {"none", 0},           {"forward", 1000},      {"back", 1002},  {"turn left", 1004}, {"turn right", 1006},
    {"strafe left", 3004}, {"strafe right", 3005}, {"spell", 3001}, {"hit", 3000},       {"use", 3006},
};

constexpr Choice kForward[] = {{"none", 0}, {"up arrow", 38}, {"w", 119}};
constexpr Choice kBackward[] = {{"none", 0}, {"down arrow", 40}, {"s", 115}};
constexpr Choice kTurnLeft[] = {{"none", 0}, {"left arrow", 37}, {"q", 113}, {"a", 97}};
constexpr Choice kTurnRight[] = {{"none", 0}, {"right arrow", 39}, {"e", 101}, {"d", 100}};
constexpr Choice kAction[] = {{"none", 0}, {"space", 32}, {"return", 13},
                              {"tab", 9},  {"ctrl", 162}, {"shift", 160}};
constexpr Choice kSpell[] = {{"none", 0},   {"space", 32},  {"return", 13}, {"tab", 9},
                             {"ctrl", 162}, {"shift", 160}, {"s", 115},     {"c", 99}};
constexpr Choice kStrafeLeft[] = {{"none", 0}, {"a", 97}, {"q", 113}, {"left arrow", 37}};
constexpr Choice kStrafeRight[] = {{"none", 0}, {"d", 100}, {"e", 101}, {"right arrow", 39}};

struct ChoiceList {
    const Choice* choices;
    u32 count;
};
// There is one list per desktop row, in the order of kDesktopRowNames, so rows 4 (Use) and 6 (Hit)
// share the same action list. A desktop row stores the chosen entry's value, not a command value.
constexpr ChoiceList kKeyChoices[9] = {
    {kForward, std::size(kForward)},         {kBackward, std::size(kBackward)},
    {kTurnLeft, std::size(kTurnLeft)},       {kTurnRight, std::size(kTurnRight)},
    {kAction, std::size(kAction)},           {kSpell, std::size(kSpell)},
    {kAction, std::size(kAction)},           {kStrafeLeft, std::size(kStrafeLeft)},
    {kStrafeRight, std::size(kStrafeRight)},
};

// "Foward:" is the row's name as the game has always shown it.
constexpr const char* kDesktopRowNames[9] = {"Foward:", "Backward:", "Turn left:",   "Turn right:",  "Use:",
                                             "Spell:",  "Hit:",      "Strafe left:", "Strafe right:"};
constexpr const char* kHandheldRowNames[9] = {
    "Up arrow:", "Down arrow:", "Left arrow:", "Right arrow:", "Select:",
    "Calendar:", "Contacts:",   "Messaging:",  "Home:"};

// These are command values per row that Default keys writes: plain for portrait on handheld
// layouts, and the two others for left and right landscape. In the left set, row 0 gets 1004 (turn
// left) where the plain set has 1000 (forward).
constexpr u32 kPlainDefaults[9] = {1000, 1002, 1004, 1006, 3006, 3001, 3004, 3005, 3000};
constexpr u32 kLeftDefaults[9] = {1004, 1006, 1002, 1000, 3006, 3001, 3004, 3005, 3000};
constexpr u32 kRightDefaults[9] = {1006, 1004, 1000, 1002, 3006, 3000, 3005, 3004, 3001};

// This is indexed by the stored view size, where 0 is the largest view, so making the view smaller
// raises the number.
constexpr const char* kViewSizeNames[3] = {"largest", "moderate", "smallest"};

bool ModeIn(u32 mode, std::initializer_list<u32> modes) {
    for (u32 m : modes)
        if (m == mode) return true;
    return false;
}

// Returns -1 when the id is absent, which lets OnCommand fall through from one control group to
// the next.
int IndexOf(const u32* ids, u32 count, u32 id) {
    for (u32 i = 0; i < count; ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

// An index past the table gives an empty name and value 0 rather than reading outside kCommands.
const char* KeyCommandName(u32 index) { return index < kKeyCommandCount ? kCommands[index].name : ""; }
u32 KeyCommandValue(u32 index) { return index < kKeyCommandCount ? kCommands[index].value : 0; }

// A value not in the table falls back to index 0, the "none" entry. A row holding a value from the
// desktop key lists therefore reads as "none" on a handheld layout, and its arrows step from
// there.
u32 FindKeyCommand(u32 value) {
    for (u32 i = 0; i < kKeyCommandCount; ++i)
        if (kCommands[i].value == value) return i;
    return 0;
}

u32 KeyChoiceCount(u32 row) { return row < 9 ? kKeyChoices[row].count : 0; }

u32 KeyChoiceValue(u32 index, u32 row) {
    return row < 9 && index < kKeyChoices[row].count ? kKeyChoices[row].choices[index].value : 0;
}

const char* KeyChoiceName(u32 index, u32 row) {
    return row < 9 && index < kKeyChoices[row].count ? kKeyChoices[row].choices[index].name : "";
}

// Both a bad row and an unmatched value give index 0, so the row shows "none" and only its raise
// arrow is enabled.
u32 FindKeyChoice(u32 row, u32 value) {
    if (row >= 9) return 0;
    for (u32 i = 0; i < kKeyChoices[row].count; ++i)
        if (kKeyChoices[row].choices[i].value == value) return i;
    return 0;
}

// This pairs each portrait mode with its landscape twin, and both landscape orientations take the
// same twin. For example, mode 6 or 7 with orientation 0 gives 7, and with 1 or 2 gives 6. Any
// mode outside the three pairs comes back unchanged.
u32 LayoutModeForOrientation(u32 mode, u32 orientation) {
    const bool portrait = orientation == 0;
    switch (mode) {
    case 3:
    case 4: return portrait ? 3 : 4;
    case 6:
    case 7: return portrait ? 7 : 6;
    case 9:
    case 10: return portrait ? 10 : 9;
    default: return mode;
    }
}

// Both read through the shell on every call, so a settings refresh or a layout-mode switch is seen
// at once.
CGameSettings& CSettingsScreen::Settings() const { return shell_.GetSettings(); }
u32 CSettingsScreen::Mode() const { return shell_.GetLayoutMode(); }

void CSettingsScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    // Another copy of the game sharing the settings may have saved its own since this one read them:
    // the screen shows them as they are now, and the game takes them, so that what the player sets
    // here is measured against what the file holds.
    const CGameSettings before = Settings();
    shell_.RefreshSettings();
    const CGameSettings& now = Settings();
    // Sound is reapplied, and the view rectangle laid out again, only where a refreshed value
    // differs from what this copy held before.
    if (now.SoundVolume != before.SoundVolume || now.MusicVolume != before.MusicVolume) ApplyVolumes();
    if (video && (now.ViewSize != before.ViewSize || now.LViewSize != before.LViewSize ||
                  now.RViewSize != before.RViewSize))
        video->LayoutViewRect();
    // Orientation must be set before BuildWidgets, which uses it to latch a link, word the labels
    // and pick the key set. Without a video it falls back to portrait.
    orientation = video ? video->viewSet : 0;
    BuildWidgets();
    flags |= kFormRedrawAll;
    Draw();
    ResetInputGuard();
}

bool CSettingsScreen::Place(CWidget& widget, u32 element) {
    return PlaceWidget(*this, widget, kLayoutGroup, element);
}

void CSettingsScreen::PlaceLabel(CTextLabel& label, u32 element, const char* text, u32 alignment, u32 font,
                                 u32 colour) {
    ::PlaceLabel(*this, label, kLayoutGroup, element, text, alignment, font, colour);
}

void CSettingsScreen::PlaceArrow(CBitmapButton& button, u32 element, u16 firstPicture) {
    PlacePictureButton(*this, button, kLayoutGroup, element, firstPicture, static_cast<u16>(firstPicture + 1),
                       true);
}

void CSettingsScreen::PlaceLink(CTextLink& link, u32 element, const char* text) {
    // An element the layout does not have leaves the link unset rather than set up at no position.
    if (!Place(link, element)) return;
    link.Setup(text, element, kValueColour, kSelectedLinkColour, kFrontendOutlineColour);
}

void CSettingsScreen::BuildWidgets() {
    // BuildWidgets also runs after an orientation change, so the old widgets are removed first to
    // keep each control from being added twice.
    RemoveAllWidgets();
    GetLayoutSize(game, kLayoutGroup, width, height);
    background = game ? game->GetInterfacePicture(kPictureScreenBackground) : nullptr;
    drawBackground = 1;
    const u32 mode = Mode();

    PlaceLabel(title, kTitle, "Settings", CTextLabel::kAlignCentre, 2, kLabelColour);
    PlaceLabel(soundLabel, kSoundLabel, "Sound volume:", CTextLabel::kAlignLeft, 1, kLabelColour);
    for (u32 i = 0; i < 11; ++i) {
        if (Place(soundBoxes[i], kSoundBoxes[i])) soundBoxes[i].capabilities |= kWidgetTakesPen;
    }
    PlaceLabel(musicLabel, kMusicLabel, "Music volume:", CTextLabel::kAlignLeft, 1, kLabelColour);
    for (u32 i = 0; i < 11; ++i) {
        if (Place(musicBoxes[i], kMusicBoxes[i])) musicBoxes[i].capabilities |= kWidgetTakesPen;
    }
    RefreshVolumeBoxes();

    // The orientation links appear only in the modes that LayoutModeForOrientation pairs, the only
    // modes where a switch can change the layout.
    if (ModeIn(mode, {3, 4, 6, 7, 9, 10})) {
        PlaceLabel(orientationLabel, kOrientationLabel, "Orientation:", CTextLabel::kAlignLeft, 1,
                   kLabelColour);
        static constexpr const char* kNames[3] = {"Portrait", "Left Landscape", "Right Landscape"};
        for (u32 i = 0; i < 3; ++i) {
            PlaceLink(orientationLinks[i], kOrientationLinks[i], kNames[i]);
            // The latched link marks the current orientation, and SetOrientation ignores a click
            // on a latched link. Unlatching the others matters when the widgets are rebuilt after
            // a switch.
            if (i == orientation)
                orientationLinks[i].state |= kWidgetLatched;
            else
                orientationLinks[i].state &= static_cast<u16>(~kWidgetLatched);
        }
    }

    if (ModeIn(mode, {2, 3, 4, 9, 10, 11, 14, 15})) {
        // Landscape orientations name their own view-size word. Portrait modes without a landscape
        // twin are simply "View size".
        const char* text = orientation == 1                 ? "Left landscape view size:"
                           : orientation >= 2               ? "Right landscape view size:"
                           : ModeIn(mode, {11, 14, 15, 16}) ? "View size:"
                                                            : "Portrait view size:";
        PlaceLabel(viewSizeLabel, kViewSizeLabel, text, CTextLabel::kAlignLeft | CTextLabel::kAlignBottom, 1,
                   kLabelColour);
        PlaceArrow(viewLeft, kViewSmaller, kArrowLeftPicture);
        PlaceLabel(viewValue, kViewSizeValue, "", CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1,
                   kValueColour);
        PlaceArrow(viewRight, kViewLarger, kArrowRightPicture);
        RefreshViewSize();
    }

    const char* header = orientation == 1                          ? "Left landscape keys:"
                         : orientation >= 2                        ? "Right landscape keys:"
                         : ModeIn(mode, {2, 5, 8, 11, 14, 15, 16}) ? "Keys:"
                                                                   : "Portrait keys:";
    PlaceLabel(keysHeader, kKeysHeader, header, CTextLabel::kAlignLeft, 1, kLabelColour);
    // Desktop rows name the action being bound to a key, while handheld rows name the button being
    // bound to a command.
    const char* const* names = IsDesktopLayoutMode(mode) ? kDesktopRowNames : kHandheldRowNames;
    for (u32 r = 0; r < kRowCount; ++r) {
        PlaceLabel(rowNames[r], kRowNames[r], names[r], CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle, 1,
                   kLabelColour);
        PlaceArrow(rowLeft[r], kRowLeft[r], kArrowLeftPicture);
        PlaceLabel(rowValues[r], kRowValues[r], "", CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1,
                   kValueColour);
        PlaceArrow(rowRight[r], kRowRight[r], kArrowRightPicture);
    }
    PlaceLink(defaultKeysLink, kDefaultKeys, "Default keys");
    RefreshKeyRows();

    PlacePictureButton(*this, backButton, kLayoutGroup, kBack, kPictureOk, static_cast<u16>(kPictureOk + 1),
                       false, static_cast<u16>(kCommandUse));
    flags |= kFormRedrawAll;
}

void CSettingsScreen::RefreshVolumeBoxes() {
    const CGameSettings& s = Settings();
    for (u32 i = 0; i < 11; ++i) {
        // A box is lit when its index is at or below the volume. Volume 3 lights boxes 0 to 3,
        // volume 0 still lights box 0, and volume 10 lights all eleven.
        soundBoxes[i].colour = i <= s.SoundVolume ? kBoxLit : kBoxDark;
        musicBoxes[i].colour = i <= s.MusicVolume ? kBoxLit : kBoxDark;
        soundBoxes[i].state |= kWidgetRedraw;
        musicBoxes[i].state |= kWidgetRedraw;
    }
    flags |= kFormRedrawAll;
}

u32& CSettingsScreen::ViewSizeWord() {
    CGameSettings& s = Settings();
    // Any orientation from 2 upward reads and writes the right-landscape word.
    return orientation == 0 ? s.ViewSize : orientation == 1 ? s.LViewSize : s.RViewSize;
}

void CSettingsScreen::RefreshViewSize() {
    u32& size = ViewSizeWord();
    // A stored size past 2 would index outside kViewSizeNames, so it is reset to 0 (largest) and
    // saved.
    if (size > 2) {
        size = 0;
        shell_.SaveSettings();
    }
    viewValue.SetText(kViewSizeNames[size]);
    // For example, size 1 ("moderate") enables both arrows. After SmallerView it becomes 2
    // ("smallest") and only the larger arrow stays enabled.
    viewLeft.EnablePen(size < 2 ? 1 : 0);
    viewRight.EnablePen(size >= 1 ? 1 : 0);
}

u32 CSettingsScreen::GetKeyBinding(u32 row) const {
    const CGameSettings& s = Settings();
    // Only the shown rows depend on orientation. Rows from kRowCount up to kKeyCount always use
    // the portrait set, and anything beyond that reads as 0.
    if (row < kRowCount) {
        const u32* set = orientation == 0 ? s.Key : orientation == 1 ? s.LKey : s.RKey;
        return set[row];
    }
    return row < CGameSettings::kKeyCount ? s.Key[row] : 0;
}

void CSettingsScreen::SetKeyBinding(u32 row, u32 value) {
    CGameSettings& s = Settings();
    // What the player sets here is kept over what another copy of the game saved meanwhile, also
    // where it equals what this copy had.
    if (row < kRowCount) {
        // This picks the same set GetKeyBinding reads, so a row's arrows and its shown value
        // always work on one orientation's keys.
        u32* set = orientation == 0 ? s.Key : orientation == 1 ? s.LKey : s.RKey;
        set[row] = value;
        shell_.NoteSettingChosen(KeyRowSettingName(orientation, row));
    } else if (row < CGameSettings::kKeyCount) {
        s.Key[row] = value;
        shell_.NoteSettingChosen(KeyRowSettingName(0, row));
    }
}

// The result is a position in the desktop row's own key list or in kCommands, whichever the
// current layout uses. RowChoiceCount and RowChoiceValue must use the same source, or the arrows
// would step through the wrong list.
u32 CSettingsScreen::RowChoice(u32 row) const {
    const u32 value = GetKeyBinding(row);
    return IsDesktopLayoutMode(Mode()) ? FindKeyChoice(row, value) : FindKeyCommand(value);
}

u32 CSettingsScreen::RowChoiceCount(u32 row) const {
    return IsDesktopLayoutMode(Mode()) ? KeyChoiceCount(row) : kKeyCommandCount;
}

u32 CSettingsScreen::RowChoiceValue(u32 row, u32 index) const {
    return IsDesktopLayoutMode(Mode()) ? KeyChoiceValue(index, row) : KeyCommandValue(index);
}

void CSettingsScreen::RefreshKeyRows() {
    const bool desktop = IsDesktopLayoutMode(Mode());
    for (u32 r = 0; r < kRowCount; ++r) {
        const u32 k = RowChoice(r);
        rowValues[r].SetText(desktop ? KeyChoiceName(k, r) : KeyCommandName(k));
        rowLeft[r].EnablePen(k >= 1 ? 1 : 0);
        // For example, a desktop Forward row bound to 119 ("w") is at index 2 of three entries, so
        // the raise arrow is disabled and the lower arrow is enabled.
        rowRight[r].EnablePen(k + 1 < RowChoiceCount(r) ? 1 : 0);
        rowNames[r].state |= kWidgetRedraw;
    }
}

void CSettingsScreen::Click() { PlayInterfaceSound(game, 0, 10); }

void CSettingsScreen::ApplyVolumes() {
    const CGameSettings& s = Settings();
    if (CSoundManager* sound = shell_.GetSound())
        sound->SetVolumes(static_cast<i32>(s.SoundVolume), static_cast<i32>(s.MusicVolume));
}

void CSettingsScreen::SetSoundVolume(u32 volume) {
    Settings().SoundVolume = volume;
    shell_.NoteSettingChosen("SoundVolume");
    shell_.SaveSettings();
    ApplyVolumes();
    Click();
    RefreshVolumeBoxes();
}

void CSettingsScreen::SetMusicVolume(u32 volume) {
    CGameSettings& s = Settings();
    s.MusicVolume = volume;
    shell_.NoteSettingChosen("MusicVolume");
    shell_.SaveSettings();
    // The click sounds at the new music level, so the player hears what was chosen; it keeps that
    // level when the effects' volume comes back, which would otherwise raise or hush it at once.
    const u32 effects = s.SoundVolume;
    // SoundVolume holds the music level only between here and the restore below. No refresh or
    // save happens in between, so the file keeps the player's effects volume.
    s.SoundVolume = volume;
    ApplyVolumes();
    const i32 click = PlayInterfaceSound(game, 0, 10);
    s.SoundVolume = effects;
    if (CSoundManager* sound = shell_.GetSound()) sound->KeepLevel(click);
    ApplyVolumes();
    RefreshVolumeBoxes();
}

void CSettingsScreen::SmallerView() {
    Click();
    u32& size = ViewSizeWord();
    // The size is capped at 2, but a press at the cap still notes and saves the setting.
    if (size < 2) ++size;
    shell_.NoteSettingChosen(ViewSizeSettingName(orientation));
    shell_.SaveSettings();
    RefreshViewSize();
    // The 3D view rectangle follows at once, so the game view shows the new size when it comes back.
    if (video) video->LayoutViewRect();
    flags |= kFormRedrawAll;
}

void CSettingsScreen::LargerView() {
    Click();
    u32& size = ViewSizeWord();
    if (size > 0) --size;
    shell_.NoteSettingChosen(ViewSizeSettingName(orientation));
    shell_.SaveSettings();
    RefreshViewSize();
    if (video) video->LayoutViewRect();
    flags |= kFormRedrawAll;
}

void CSettingsScreen::PreviousKeyChoice(u32 row) {
    Click();
    const u32 k = RowChoice(row);
    // At index 0 this rewrites the same value and still notes the row as chosen. Neither arrow
    // saves; the back command writes the file when the screen is left.
    SetKeyBinding(row, RowChoiceValue(row, k > 0 ? k - 1 : 0));
    RefreshKeyRows();
    flags |= kFormRedrawAll;
}

void CSettingsScreen::NextKeyChoice(u32 row) {
    Click();
    const u32 k = RowChoice(row);
    SetKeyBinding(row, RowChoiceValue(row, k + 1 < RowChoiceCount(row) ? k + 1 : k));
    RefreshKeyRows();
    flags |= kFormRedrawAll;
}

void CSettingsScreen::SetDefaultKeys() {
    Click();
    // Landscape sets take priority over the layout. Portrait uses kFirstRunKeys on desktop and
    // command values on handheld layouts.
    const u32* defaults = orientation == 1              ? kLeftDefaults
                          : orientation >= 2            ? kRightDefaults
                          : IsDesktopLayoutMode(Mode()) ? kFirstRunKeys
                                                        : kPlainDefaults;
    for (u32 r = 0; r < kRowCount; ++r) SetKeyBinding(r, defaults[r]);
    shell_.SaveSettings();
    RefreshKeyRows();
    flags |= kFormRedrawAll;
}

void CSettingsScreen::SetOrientation(u32 newOrientation) {
    // Out-of-range orientations and clicks on the link already latched do nothing, so the layout
    // is not switched and rebuilt for no change.
    if (newOrientation > 2 || (orientationLinks[newOrientation].state & kWidgetLatched) != 0) return;
    Click();
    orientation = newOrientation;
    const u32 mode = LayoutModeForOrientation(Mode(), newOrientation);
    // Left and right landscape share one layout mode; between them only the key set and the view-size
    // word change, and the window stays as it is.
    if (mode != Mode()) shell_.SwitchLayoutMode(mode);
    // The rebuild must follow the mode switch, because BuildWidgets reads Mode() to decide which
    // controls the new layout has.
    BuildWidgets();
    for (CTextLink& link : orientationLinks) link.state |= kWidgetRedraw;
}

void CSettingsScreen::Redraw() {
    flags |= kFormRedrawAll;
    Draw();
}

u32 CSettingsScreen::OnKey(u32 key) {
    // Escape leaves the screen as the back button does, and so does Enter, the attack key of the wide
    // layouts, which the other menus take as the use key too.
    return CScreen::OnKey(key == kCommandCancel || key == kCommandAttack ? kCommandUse : key);
}

u32 CSettingsScreen::OnCommand(u32 command) {
    // Leaving saves the settings, which also writes the key bindings that the row arrows changed
    // without saving.
    if (command == kBack) {
        PlayInterfaceSound(game, 1, 10);
        shell_.SaveSettings();
        return kScreenBack;
    }
    int i;
    if ((i = IndexOf(kSoundBoxes, 11, command)) >= 0) {
        SetSoundVolume(static_cast<u32>(i));
    } else if ((i = IndexOf(kMusicBoxes, 11, command)) >= 0) {
        SetMusicVolume(static_cast<u32>(i));
    } else if ((i = IndexOf(kOrientationLinks, 3, command)) >= 0) {
        SetOrientation(static_cast<u32>(i));
    } else if ((i = IndexOf(kRowLeft, kRowCount, command)) >= 0) {
        PreviousKeyChoice(static_cast<u32>(i));
    } else if ((i = IndexOf(kRowRight, kRowCount, command)) >= 0) {
        NextKeyChoice(static_cast<u32>(i));
    } else if (command == kDefaultKeys) {
        SetDefaultKeys();
    } else if (command == kViewSmaller) {
        SmallerView();
    } else if (command == kViewLarger) {
        LargerView();
    } else {
        // Commands that are not this screen's are ignored without a redraw; every handled one
        // falls through to the Redraw below.
        return kScreenStay;
    }
    Redraw();
    return kScreenStay;
}
