/*
 * Builds and runs the modal dialogs of character creation: race, pre-defined class, one skill slot
 * and face. Each Open clears the form's widgets, centres it on its layout group and places each
 * widget only where the current layout has that element. It then fills the contents from the
 * host's rules, shows the starting choice and resets the input guard. List, link and arrow
 * commands change the dialog's own choice field (race, classId and skills, skill, faceIndex) and
 * refresh what is shown. OK and Cancel play the confirm sound and go to the parent, which reads
 * those fields.
 */
#include "screens/frontend/CreationDialogs.h"

#include <cstring>

#include "core/Sort.h"
#include "core/Str.h"
#include "data/Npc.h"
#include "data/RecordHolder.h"
#include "data/RuleContext.h"
#include "data/Spells.h"
#include "display/FontSet.h"
#include "screens/ScreenHost.h"
#include "screens/frontend/DialogKit.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/PictureSets.h"
#include "ui/WidgetHelpers.h"

namespace {

constexpr u32 kTitleColour = 0xFFFFFF, kTextColour = 0xC8C8C8, kOutlineColour = 0x161616;
constexpr u32 kLinkPressed = 0x00FFFF;

// A list of one font's rows that shows its page from the top with the chosen row.
void SetupChoiceList(CListBox& list, CFontSet* fonts) {
    list.ResetItems();
    list.font = 1;
    list.textColour = kTextColour;
    const CBitmapFont* font = fonts != nullptr ? fonts->Font(1) : nullptr;
    list.rowHeight = font != nullptr ? font->LineHeight() : 16;
    if (list.rowHeight <= 0) list.rowHeight = 16;
    list.highlight = 1;
    list.highlightBarColour = 0x2A6A9A;
    list.highlightTextColour = 0xE8F8FF;
}

// Call after the list is placed and its rows are added. The row count is integer division: a list
// 100 high with 16-pixel rows shows 6 rows. The view always starts at the top row, whatever row is
// selected.
void FinishChoiceList(CListBox& list, i32 selected) {
    list.visibleRows = list.h / list.rowHeight;
    list.selection = selected;
    list.topRow = 0;
    list.state |= kWidgetRedraw;
}

void PlaceTitle(CForm& form, CTextLabel& title, u16 group, u32 id, const char* text, u32 font, u32 outline) {
    if (PlaceInLayout(form, title, group, id))
        SetupLabel(title, text, font, CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, kTitleColour,
                   outline);
}

void PlaceOkCancel(CForm& form, CBitmapButton& ok, CBitmapButton& cancel, u16 group) {
    if (PlaceInLayout(form, ok, group, 25)) SetupOkButton(ok, form.game);
    if (PlaceInLayout(form, cancel, group, 26)) SetupCancelButton(cancel, form.game);
}

// Plays sound 1, which differs from sound 0 on a pick inside a dialog, then returns whatever the
// parent's OnCommand returns. Without a parent the command is dropped and 0 comes back.
u32 HandToParent(CForm& form, u32 command) {
    PlayInterfaceSound(form.game, 1, 10);
    return form.parent != nullptr ? form.parent->OnCommand(command) : 0;
}

}  // namespace

// --- race ---

CRaceDialog::~CRaceDialog() { Close(); }

// Slot n of pictures holds race n's picture, so slot 0 is never loaded. A holder still loaded from
// an earlier Open is kept. After Close has reset the pointers, every picture is read again.
void CRaceDialog::Open(u32 newRace) {
    for (u32 n = 1; n <= 5; ++n) {
        if (pictures[n] != nullptr && pictures[n]->IsLoaded()) continue;
        pictures[n] = std::make_unique<CRecordHolder>();
        pictures[n]->Load(dataDb, static_cast<u16>(kRacePictureBase + n));
    }
    // Clears the widgets first so that a second Open does not attach the same widgets twice.
    RemoveAllWidgets();
    CentreDialog(*this, kLayoutGroup);
    if (PlaceInLayout(*this, frame, kLayoutGroup, 19)) SetupFramePiece(frame, DialogFrameSet(game), 15);
    PlaceTitle(*this, title, kLayoutGroup, 16, "Select a race", 1, kOutlineColour);
    if (PlaceInLayout(*this, separator, kLayoutGroup, 205))
        SetupFramePiece(separator, CompactFrameSet(game), 1);
    if (PlaceInLayout(*this, box, kLayoutGroup, 201)) SetupFramePiece(box, CompactFrameSet(game), 15);
    PlaceInLayout(*this, list, kLayoutGroup, kListId);
    SetupChoiceList(list, fonts);
    // Each row's value is its race number, 1 to 5, so row index = race - 1. Both FinishChoiceList
    // and OnCommand rely on this.
    static const char* const kRaces[] = {"Rasvim", "Etherim", "Seiry", "Derth", "Nogur"};
    for (u32 i = 0; i < 5; ++i) list.AddItemWithValue(kRaces[i], i + 1);
    FinishChoiceList(list, static_cast<i32>(newRace) - 1);
    PlaceInLayout(*this, picture, kLayoutGroup, 202);
    picture.EnablePen(0);
    CTextLabel* texts[] = {&description, &effectsFirst, &effectsSecond};
    const u32 ids[] = {203, 204, 206};
    for (int i = 0; i < 3; ++i)
        if (PlaceInLayout(*this, *texts[i], kLayoutGroup, ids[i]))
            SetupLabel(*texts[i], "", 1, CTextLabel::kAlignLeft, kTextColour, kOutlineColour);
    PlaceOkCancel(*this, okButton, cancelButton, kLayoutGroup);
    // Out-of-range races fall back to race 2. For example, Open(0) and Open(7) both show race 2's
    // picture and text.
    race = newRace >= 1 && newRace <= 5 ? newRace : 2;
    ShowRace();
    ResetInputGuard();
}

// Release comes before reset for each holder. A null pointer afterwards is what makes the next
// Open load again.
void CRaceDialog::Close() {
    for (std::unique_ptr<CRecordHolder>& holder : pictures) {
        if (holder != nullptr) holder->Release();
        holder.reset();
    }
}

// race < 6 guards the pictures index. Race 0 reaches slot 0, which stays null and shows no
// picture. The description comes from the race entry's text2, and its ability is looked up by the
// id in text1.
void CRaceDialog::ShowRace() {
    CRecordHolder* shown = race < 6 ? pictures[race].get() : nullptr;
    picture.SetPicture(shown, 0, 0, 0);
    const CRuleContext& rules = host_.GetRules();
    const CRaceEntry* entry =
        rules.races != nullptr ? rules.races->GetEntry(static_cast<int>(race)) : nullptr;
    description.SetText(entry != nullptr && entry->text2 != nullptr ? entry->text2 : "");
    description.Layout();
    // A race whose ability is missing shows no effects rather than a stranger's.
    const CAbility* ability = nullptr;
    if (entry != nullptr && entry->text1 != nullptr && rules.abilities != nullptr)
        ability = rules.abilities->FindById(entry->text1);
    CStr first, second;
    // The ability's effects are split over two labels: the first gets [0, n/2), the second [n/2,
    // n). With 5 effects the first shows 2 and the second 3; with 0 effects both stay empty.
    // Layout mode 15 stands in when there is no game.
    if (ability != nullptr) {
        const int n = ability->effects.Count();
        FormatAbilityEffectsRange(*ability, rules, game != nullptr ? game->GetLayoutMode() : 15, first, 0,
                                  n / 2);
        FormatAbilityEffectsRange(*ability, rules, game != nullptr ? game->GetLayoutMode() : 15, second,
                                  n / 2, n);
    }
    effectsFirst.SetText(first.GetText());
    effectsFirst.Layout();
    effectsSecond.SetText(second.GetText());
    effectsSecond.Layout();
    flags |= kFormRedrawAll;
}

u32 CRaceDialog::OnKey(u32 key) { return OnDialogKey(key, 25, 26); }

// A rejected tap puts the list back on the current race's row (race - 1), so the race and the list
// selection stay in step.
u32 CRaceDialog::OnCommand(u32 command) {
    if (command == kListId) {
        // A tap beside the rows leaves the selection where it was.
        if (list.ValidSelection() < 0) {
            list.selection = static_cast<i32>(race) - 1;
            return 0;
        }
        race = list.GetSelectedValue();
        PlayInterfaceSound(game, 0, 10);
        ShowRace();
        return 0;
    }
    if (command == 25 || command == 26) return HandToParent(*this, command);
    return 0;
}

// --- class ---

CClassDialog::CClassDialog(CScreenHost& host) : host_(host) { FillCharacterClassTable(classes); }

// The class resets to 1 (row 0) on each Open, so the dialog never starts on an earlier pick. Rows
// carry class ids 1 to kClassCount, and entry 0 of the table is not listed. The six skill labels
// take elements kFirstSkillLabel to kFirstSkillLabel + 5.
void CClassDialog::Open() {
    RemoveAllWidgets();
    CentreDialog(*this, kLayoutGroup);
    if (PlaceInLayout(*this, frame, kLayoutGroup, 19)) SetupFramePiece(frame, DialogFrameSet(game), 15);
    PlaceTitle(*this, title, kLayoutGroup, 16, "Select a class", 1, kOutlineColour);
    if (PlaceInLayout(*this, separator, kLayoutGroup, 55))
        SetupFramePiece(separator, CompactFrameSet(game), 1);
    if (PlaceInLayout(*this, box, kLayoutGroup, 54)) SetupFramePiece(box, CompactFrameSet(game), 15);
    PlaceInLayout(*this, list, kLayoutGroup, kListId);
    SetupChoiceList(list, fonts);
    for (u32 id = 1; id <= static_cast<u32>(kClassCount); ++id)
        list.AddItemWithValue(classes.entries[id].displayName, id);
    FinishChoiceList(list, 0);
    if (PlaceInLayout(*this, heading, kLayoutGroup, 56))
        SetupLabel(heading, "Primary skills:", 1, CTextLabel::kAlignLeft, kTitleColour, kOutlineColour);
    for (u32 i = 0; i < 6; ++i)
        if (PlaceInLayout(*this, skillLabels[i], kLayoutGroup, kFirstSkillLabel + i))
            SetupLabel(skillLabels[i], "", 1, CTextLabel::kAlignLeft, kTextColour, kOutlineColour);
    PlaceOkCancel(*this, okButton, cancelButton, kLayoutGroup);
    classId = 1;
    ShowClassSkills();
    ResetInputGuard();
}

// Copies the chosen class's six skill numbers into skills, which the parent reads after OK. A
// classId outside 1 to kClassCount gives six zeros, and a skill without a name in the table shows
// blank.
void CClassDialog::ShowClassSkills() {
    const CSkillTable* table = host_.GetRules().skills;
    for (u32 i = 0; i < 6; ++i) {
        skills[i] =
            classId >= 1 && classId <= static_cast<u32>(kClassCount) ? classes.entries[classId].skills[i] : 0;
        const char* name = table != nullptr ? table->GetName(static_cast<int>(skills[i])) : nullptr;
        skillLabels[i].SetText(name != nullptr ? name : "");
        skillLabels[i].Layout();
        skillLabels[i].state |= kWidgetRedraw;
    }
    flags |= kFormRedrawAll;
}

u32 CClassDialog::OnKey(u32 key) { return OnDialogKey(key, 25, 26); }

// The pick sound plays even for a rejected tap. The rejected tap then restores the row of the
// current class (classId - 1).
u32 CClassDialog::OnCommand(u32 command) {
    if (command == kListId) {
        PlayInterfaceSound(game, 0, 10);
        if (list.ValidSelection() < 0) {
            list.selection = static_cast<i32>(classId) - 1;
            return 0;
        }
        classId = list.GetSelectedValue();
        ShowClassSkills();
        return 0;
    }
    if (command == 25 || command == 26) return HandToParent(*this, command);
    return 0;
}

// --- skill ---

void CSkillDialog::Open(u32 newSkill) {
    // Skill links 1 to 20 take elements LinkIdOf(i), which are 63 to 82, and only the placed ones
    // are set up. The medium flag, true for a compact layout other than mode 2, is passed to
    // GetName for the link texts.
    RemoveAllWidgets();
    CentreDialog(*this, kLayoutGroup);
    if (PlaceInLayout(*this, frame, kLayoutGroup, 19)) SetupFramePiece(frame, DialogFrameSet(game), 15);
    PlaceTitle(*this, title, kLayoutGroup, 16, "Select a skill", 1, kOutlineColour);
    if (PlaceInLayout(*this, box, kLayoutGroup, 83)) SetupFramePiece(box, CompactFrameSet(game), 15);
    const CSkillTable* table = host_.GetRules().skills;
    const bool medium =
        game != nullptr && game->GetLayoutMode() != 2 && IsCompactLayout(game->GetLayoutMode());
    for (u32 i = 1; i <= 20; ++i) {
        if (!PlaceInLayout(*this, links[i], kLayoutGroup, LinkIdOf(i))) continue;
        const char* name = table != nullptr ? table->GetName(static_cast<int>(i), medium) : nullptr;
        links[i].Setup(name != nullptr ? name : "", LinkIdOf(i), kTextColour, kLinkPressed, kOutlineColour);
    }
    if (PlaceInLayout(*this, heading, kLayoutGroup, 85))
        SetupLabel(heading, "Skill description:", 1, CTextLabel::kAlignLeft, kTitleColour, kOutlineColour);
    if (PlaceInLayout(*this, description, kLayoutGroup, 84))
        SetupLabel(description, "", 1, CTextLabel::kAlignLeft, kTextColour, kOutlineColour);
    PlaceOkCancel(*this, okButton, cancelButton, kLayoutGroup);
    // SelectSkill takes a link id, not a skill number. For a skill outside 1 to 20, LinkIdOf gives
    // 0 and no link matches: all links end unlatched, skill keeps that value and the description
    // stays blank.
    skill = newSkill;
    SelectSkill(LinkIdOf(newSkill));
    ResetInputGuard();
}

// For example, id 65 selects skill 3. Only the matching link is latched and each other link is
// unlatched, so at most one link shows as chosen. Every link is marked for redraw.
void CSkillDialog::SelectSkill(u32 id) {
    const CSkillTable* table = host_.GetRules().skills;
    for (u32 i = 1; i <= 20; ++i) {
        if (id == LinkIdOf(i)) {
            skill = i;
            links[i].state |= kWidgetLatched | kWidgetRedraw;
            const CSkillEntry* entry = table != nullptr ? table->GetEntry(static_cast<int>(i)) : nullptr;
            description.SetText(entry != nullptr && entry->text != nullptr ? entry->text : "");
            description.Layout();
            flags |= kFormRedrawAll;
        } else {
            links[i].state = static_cast<u16>((links[i].state & ~kWidgetLatched) | kWidgetRedraw);
        }
    }
}

u32 CSkillDialog::OnKey(u32 key) { return OnDialogKey(key, 25, 26); }

u32 CSkillDialog::OnCommand(u32 command) {
    // Accepts exactly the link ids 63 to 82, the range Open gave the links.
    if (command >= kFirstLinkId && command < kFirstLinkId + 20) {
        PlayInterfaceSound(game, 0, 10);
        SelectSkill(command);
        return 0;
    }
    if (command == 25 || command == 26) return HandToParent(*this, command);
    return 0;
}

// --- faces ---

namespace {

// The sorted elements are const char* pointers, so each argument points at a pointer and is
// dereferenced once before strcmp.
int CompareNames(const void* a, const void* b) {
    return std::strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

}  // namespace

// The output is emptied first. Portraits that are null, not selectable or nameless are skipped,
// and the rest are sorted with strcmp.
void CollectSelectableFaces(const CScreenHost& host, std::vector<const char*>& faceNames) {
    faceNames.clear();
    const CPortraitList& portraits = host.GetPortraits();
    for (int i = 0; i < portraits.Count(); ++i) {
        const CPortrait* p = portraits.At(i);
        if (p != nullptr && p->selectable != 0 && p->GetName() != nullptr) faceNames.push_back(p->GetName());
    }
    if (!faceNames.empty())
        SortArray(faceNames.data(), static_cast<u32>(faceNames.size()), sizeof(const char*), CompareNames);
}

// A linear search that returns the first equal name. A null name is -1 without searching.
i32 FindFace(const std::vector<const char*>& faceNames, const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < faceNames.size(); ++i)
        if (std::strcmp(faceNames[i], name) == 0) return static_cast<i32>(i);
    return -1;
}

// The left arrow uses the picture pair at kPictureFaceArrows and the right arrow the pair two
// pictures on. A current face missing from the list gives faceIndex -1: the left arrow is then
// inert, and the right arrow is live whenever the list has a face, its first step landing on index
// 0.
void CFaceDialog::Open(const char* currentFace) {
    RemoveAllWidgets();
    CentreDialog(*this, kLayoutGroup);
    if (PlaceInLayout(*this, frame, kLayoutGroup, 19)) SetupFramePiece(frame, DialogFrameSet(game), 15);
    PlaceTitle(*this, title, kLayoutGroup, 35, "Select player face", 2, 0x585858);
    PlaceInLayout(*this, face, kLayoutGroup, 36);
    if (PlaceInLayout(*this, leftArrow, kLayoutGroup, kLeftArrow)) {
        SetupPicturePair(leftArrow, game, kPictureFaceArrows, kLeftArrow);
    }
    if (PlaceInLayout(*this, rightArrow, kLayoutGroup, kRightArrow)) {
        SetupPicturePair(rightArrow, game, kPictureFaceArrows + 2, kRightArrow);
    }
    PlaceOkCancel(*this, okButton, cancelButton, kLayoutGroup);
    CollectSelectableFaces(host_, faceNames);
    faceIndex = FindFace(faceNames, currentFace);
    UpdateArrows();
    ShowFace();
    ResetInputGuard();
}

// An arrow is live only when there is a face to step to. For example, with 3 faces at index 2 the
// left arrow is live and the right one inert.
void CFaceDialog::UpdateArrows() {
    leftArrow.EnablePen(faceIndex > 0 ? 1 : 0);
    rightArrow.EnablePen(faceIndex < static_cast<i32>(faceNames.size()) - 1 ? 1 : 0);
    leftArrow.state |= kWidgetRedraw;
    rightArrow.state |= kWidgetRedraw;
}

// The face is loaded by name as a texture picture. When no face is chosen or the load returns
// null, the interface's fallback face is shown instead.
void CFaceDialog::ShowFace() {
    CRecordHolder* shown = nullptr;
    if (const char* name = ChosenFace()) shown = host_.LoadTexturePicture(name);
    if (shown == nullptr && game != nullptr) shown = game->GetInterfacePicture(kPictureFallbackFace);
    face.SetBitmap(shown);
    face.state |= kWidgetRedraw;
}

const char* CFaceDialog::ChosenFace() const {
    return faceIndex >= 0 && faceIndex < static_cast<i32>(faceNames.size()) ? faceNames[faceIndex] : nullptr;
}

u32 CFaceDialog::OnKey(u32 key) { return OnDialogKey(key, 25, 26); }

u32 CFaceDialog::OnCommand(u32 command) {
    // An inert arrow cannot step, and a stray command keeps the position inside the list too.
    if (command == kLeftArrow && faceIndex > 0)
        --faceIndex;
    else if (command == kRightArrow && faceIndex < static_cast<i32>(faceNames.size()) - 1)
        ++faceIndex;
    else if (command == 25 || command == 26)
        return HandToParent(*this, command);
    else
        return 0;
    // Reached only after an arrow has stepped, so the sound, the arrows and the face change
    // together.
    PlayInterfaceSound(game, 0, 10);
    UpdateArrows();
    ShowFace();
    return 0;
}
