/*
 * Runs the talk with an NPC. A CConversation built over the NPC's dialogue feeds text into
 * speechView, and a column of links offers services, topics, a Continue button and an exit.
 * Answers or an object list are placed in blank rows reserved at the bottom of the speech. Enter
 * prepares everything, and the greeting starts on the first tick. Afterwards, each command either
 * opens a modal service dialog or changes the conversation and then rebuilds the links and
 * redraws. linesSinceWait_, reservedRows_ and choicesShown_ carry the state between these calls.
 */
#include "screens/npc/TalkScreen.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "data/Npc.h"
#include "data/WorldRecords.h"
#include "screens/ScreenHost.h"
#include "screens/npc/NpcHeader.h"
#include "screens/frontend/FrontendWidgets.h"
#include "script/ConditionEvaluator.h"
#include "script/ScriptContext.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"
#include "ui/InterfacePictureRoles.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "ui/Layout.h"
#include "ui/LayoutMath.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetGameData.h"
#include "world/GameScreen.h"
#include "world/Player.h"

namespace {

// Layout ids in kLayoutGroup: the speech view's rectangle and the area the link column is laid out
// in.
constexpr u32 kSpeech = 290, kLinkArea = 291;
constexpr u32 kLinkColour = 0xffffff;
constexpr u32 kAnswerColour = 0x64f0fa;
// Used both as the layout ids of the page arrows and as the commands they send, which OnCommand
// compares against.
constexpr u32 kPreviousPage = 558, kNextPage = 559;
// Paged layouts show six text lines of links per page.
constexpr u32 kLinesPerPage = 6;
// The picture after each of these numbers is passed as the arrow button's second picture.
constexpr u16 kArrowLeftPicture = 4154;
constexpr u16 kArrowRightPicture = 4156;
// The list's arrows, 20 x 12, as the action menu's.
constexpr u16 kListUpPicture = 3160;
constexpr u16 kListDownPicture = 3162;
constexpr i32 kArrowWidth = 20, kArrowHeight = 12;
// kButtonWidth is the least width of the list's buttons; kButtonHeight is the fallback when the Ok
// button has no height yet.
constexpr i32 kButtonWidth = 120, kButtonHeight = 28;
// The groove of a separator line: its upper half in shadow, its lower half lit.
constexpr u32 kRuleShadow = 0x101820;
constexpr u32 kRuleLight = 0x6080a0;

// Without a way to test conditions none holds: only what has no condition is said.
class CNoConditions : public IConditionEvaluator {
public:
    bool Holds(const CConditionRef&) const override { return false; }
};
const CNoConditions kNoConditions;

// Modes with the tight link margin of 1 and a link step of 16. SmallMode and LargeMode never both
// hold, and modes in neither take the middle values.
bool SmallMode(u32 mode) {
    return mode == 2 || mode == 5 || mode == 6 || mode == 7 || mode == 8 || mode == 12 || mode == 13 ||
           mode == 16;
}
bool LargeMode(u32 mode) { return mode == 9 || mode == 10 || mode == 11 || mode == 14 || mode == 15; }

}  // namespace

// The rule is split into halves, with the odd pixel going to the lit half: a height of 5 gives 2
// rows of shadow and 3 lit.
void CTalkRule::Draw() {
    if (!video || h == 0) return;
    const u16 upper = static_cast<u16>(h / 2);
    video->FillRect(x, y, w, upper, PackColourWord(kRuleShadow));
    video->FillRect(x, y + upper, w, static_cast<u16>(h - upper), PackColourWord(kRuleLight));
}

i32 CTalkScreen::LinkMargin() const { return SmallMode(host_.GetLayoutMode()) ? 1 : 10; }

// Also the fallback height when a link reports none: 16 small, 28 large, 22 otherwise.
i32 CTalkScreen::LinkStep() const {
    const u32 mode = host_.GetLayoutMode();
    return SmallMode(mode) ? 16 : LargeMode(mode) ? 28 : 22;
}

void CTalkScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    screenState = kTalking;
    // The view (or the services menu over it) stays underneath: the map's loops and the rain fall
    // silent, the music plays on.
    if (CGameScreen* view = host_.GetGameScreen()) view->StopQueuedSounds(false);
    betDialog.Attach(game);
    messageBar.Attach(game);
    npc_ = host_.GetNpcForEntry(b);
    // A profile needs a non-null, non-empty id. It turns the exit caption into "Back" and is
    // passed on to GetTalkServiceLinks.
    hasProfile_ = npc_ && npc_->GetTalkProfileId() && *npc_->GetTalkProfileId();
    if (npc_) {
        bool night = false;
        if (CScriptContext* context = host_.GetScriptContext())
            if (IScriptWorld* world = context->GetWorld())
                night = SkyTimeClassOfHour(world->GetClock() / 60 % 24) == 2;
        UpdateNpcWillingness(host_.GetPlayer(), *npc_, night);
    }
    // The partner of the talk's conditions and of the scripts its lines run (%NPCName%).
    IScriptNpc* partner = nullptr;
    if (CScriptContext* context = host_.GetScriptContext())
        if (IScriptWorld* world = context->GetWorld())
            partner = npc_ ? world->FindNpc(npc_->GetName()) : nullptr;
    // The host's evaluator is used when it has one. Otherwise one is built on the script context
    // and kept in ownConditions_, so that the reference handed to the conversation stays valid.
    // With neither, kNoConditions applies.
    const IConditionEvaluator* conditions = host_.GetDialogueConditions();
    ownConditions_.reset();
    if (!conditions && host_.GetScriptContext()) {
        ownConditions_ = std::make_unique<CScriptConditionEvaluator>(*host_.GetScriptContext(), partner);
        conditions = ownConditions_.get();
    }
    conversation_ = std::make_unique<CConversation>(npc_ ? npc_->dialogue : nullptr,
                                                    conditions ? *conditions : kNoConditions, *this);

    PlaceNpcHeader(*this, kLayoutGroup, {&columnFrame, &linkFrame, &headerFrame, 554}, portrait, nameLabel, npc_);
    // State left from an earlier visit is cleared before any link or choice is placed.
    links.clear();
    answerLinks.clear();
    reservedRows_ = 0;
    choicesShown_ = false;
    linesSinceWait_ = 0;
    if (PlaceWidget(*this, speechView, kLayoutGroup, kSpeech)) {
        speechView.SetColors(0xc8f0fa, 0x20baba, 0xc8f0fa, 0,
                             game ? game->GetInterfacePicture(kPictureScreenBackground) : nullptr);
        speechView.Clear();
        // The talk is drawn whole at once: a line never holds the window's thread.
        speechView.noPauses = 1;
    }
    if (CScriptContext* context = host_.GetScriptContext()) context->SetupTalkEvent(partner);
    linkPage = 0;
    // In paged modes the page arrows are placed hidden; PageLinks shows them only when the links
    // fill more than one page.
    if (PagedLayout()) {
        PlacePictureButton(*this, previousPage, kLayoutGroup, kPreviousPage, kArrowLeftPicture,
                           static_cast<u16>(kArrowLeftPicture + 1), true);
        PlacePictureButton(*this, nextPage, kLayoutGroup, kNextPage, kArrowRightPicture,
                           static_cast<u16>(kArrowRightPicture + 1), true);
        previousPage.Show(0);
        nextPage.Show(0);
    }
    // The conversation has not started yet, so the first build shows the links for its current
    // phase before any speech arrives.
    RebuildLinks();
    flags |= kFormRedrawAll;
    Draw();
    // The greeting waits for OnTick, so the screen is drawn whole before the conversation speaks.
    greetingPending_ = true;
    ResetInputGuard();
}

void CTalkScreen::Leave() {
    // However the talk ends, later messages are no longer its speech.
    if (CScriptContext* context = host_.GetScriptContext())
        if (context->GetRouting() == kRouteTalk) context->SetRouting(kRouteGameView);
    // Cleared here after OnCommand raised it for the shop.
    keepOnStack = 0;
    RemoveAllWidgets();
    links.clear();
    answerLinks.clear();
    choicesShown_ = false;
    reservedRows_ = 0;
}

// Starts the conversation once, on the first tick after Enter, then rebuilds the links and redraws
// for the phase it reached.
u32 CTalkScreen::OnTick(u32 tick) {
    if (greetingPending_ && conversation_) {
        greetingPending_ = false;
        conversation_->Start();
        RebuildLinks();
        Redraw();
    }
    return CScreen::OnTick(tick);
}

// Text macros are expanded through the script context when there is one. The lines this adds to
// the view's pending count are added to linesSinceWait_, which NeedsContinue weighs.
void CTalkScreen::AppendSpeech(const char* text, int style, bool startsUtterance) {
    CStr expanded(text ? text : "");
    if (CScriptContext* context = host_.GetScriptContext()) ExpandTextMacros(*context, expanded);
    const u32 before = speechView.PendingCount();
    speechView.AddText(expanded.GetText(), static_cast<u32>(style), startsUtterance ? 1 : 0);
    linesSinceWait_ += static_cast<i32>(speechView.PendingCount() - before);
}

// Routing goes to the talk before the script runs, so its messages become speech. It stays there
// until the exit link or Leave resets it. A script that fails to load posts an error and is not
// run.
void CTalkScreen::RunLineScript(const u8* code, u32 size) {
    CScriptContext* context = host_.GetScriptContext();
    CScriptEngine* engine = context ? context->GetEngine() : nullptr;
    if (!engine) return;
    context->SetRouting(kRouteTalk);
    if (engine->LoadScript(code, size) != 0) {
        context->PostScriptError();
        return;
    }
    engine->Run();
}

void CTalkScreen::SetAnswerNumber(i32 answer) {
    if (CScriptContext* context = host_.GetScriptContext()) context->SetAnswer(answer);
}

void CTalkScreen::SetChosenEntry(const char* text) {
    if (CScriptContext* context = host_.GetScriptContext()) context->SetChosenEntry(text);
}

// Example: 10 visible rows, 5 lines said since the player acted, and answers needing 4 rows give 5
// + 4 >= 9, so Continue comes first. With linesSinceWait_ at 0 the choices are placed at once.
bool CTalkScreen::NeedsContinue(int) {
    // The rows the answers or the list take are measured here, in the view's own fonts.
    if (!speechView.IsShown() || speechView.visibleRows <= 0) return false;
    // Drawing rolls pending lines in; anything still pending means the view is full and waits for
    // Continue.
    speechView.Draw();
    if (speechView.HasPending()) return true;
    const i32 needed = ChoiceRows();
    // The choices push the speech up by their rows: what was said since the player last acted must
    // stay in view above them, else the player reads it first. Once read, the choices come whatever
    // their size, so that Continue never comes back for good.
    return needed > 0 && linesSinceWait_ > 0 && linesSinceWait_ + needed >= speechView.visibleRows - 1;
}

void CTalkScreen::EndTalk() {
    if (!conversation_) return;
    conversation_->EndTalk();
    RebuildLinks();
    Redraw();
}

void CTalkScreen::SetGoNext() {
    if (conversation_) conversation_->SetGoNext();
}

void CTalkScreen::SetGoFirst() {
    if (conversation_) conversation_->SetGoFirst();
}

void CTalkScreen::CreateObjectList() {
    if (conversation_) conversation_->CreateObjectList();
}

void CTalkScreen::AddListEntry(const char* id, const char* title) {
    if (conversation_) conversation_->AddListEntry(id, title);
}

// Unlike AppendSpeech, the text is not macro-expanded and always starts a new utterance, but it
// counts toward linesSinceWait_ the same way.
void CTalkScreen::ShowScriptText(const char* text, i32 style) {
    const u32 before = speechView.PendingCount();
    speechView.AddText(text ? text : "", static_cast<u32>(style), 1);
    linesSinceWait_ += static_cast<i32>(speechView.PendingCount() - before);
}

// Places one link at y in the link area and moves y down by its height, or by LinkStep when it
// reports none. The links vector owns the link; only a raw pointer is registered as a widget.
void CTalkScreen::AddLink(const char* text, u32 command, u32 colour, bool pen, i32& y) {
    const u8* area = FindLayoutRect(game, kLayoutGroup, kLinkArea);
    if (!area) return;
    CWidget probe;
    probe.SetLayoutRect(area);
    const i32 margin = SmallMode(host_.GetLayoutMode()) ? 1 : 10;
    auto link = std::make_unique<CTextLink>();
    link->Attach(this);
    link->SetupAt(text, command, static_cast<u16>(probe.x + margin), static_cast<u16>(y),
                  static_cast<u16>(probe.w - margin), static_cast<u16>(LinkStep()), colour, 0, 0);
    link->EnablePen(pen ? 1 : 0);
    y += link->h > 0 ? link->h : LinkStep();
    AddWidget(link.get());
    links.push_back(std::move(link));
}

// Removes every link and separator and builds the column again top down: services, their rule,
// topics, Continue, paging, the exit rule, the exit link, and last the choices. y carries the
// running position between steps.
void CTalkScreen::RebuildLinks() {
    for (auto& link : links) RemoveWidget(link.get());
    links.clear();
    RemoveWidget(&exitLink);
    RemoveWidget(&continueButton);
    RemoveWidget(&serviceRule);
    RemoveWidget(&exitRule);
    const u8* area = FindLayoutRect(game, kLayoutGroup, kLinkArea);
    if (!area) return;
    CWidget rect;
    rect.SetLayoutRect(area);
    i32 y = rect.y;
    using Phase = CConversation::Phase;
    // Without a conversation the phase counts as Idle.
    const Phase phase = conversation_ ? conversation_->GetPhase() : Phase::Idle;
    const bool atMenu = phase == Phase::Menu;
    if (phase != Phase::Ended) {
        // Services and topics stay in view while a line waits for the player, without the pen.
        for (const ServiceButton& s : GetTalkServiceLinks(npc_ ? npc_->GetServiceFlags() : 0, hasProfile_))
            AddLink(s.caption, static_cast<u32>(s.command), kLinkColour, atMenu, y);
        const u32 mode = host_.GetLayoutMode();
        if (!links.empty()) {
            // A 4-pixel rule follows the service links outside the small modes, and 3 pixels of
            // gap follow unless the layout is paged.
            if (!SmallMode(mode)) {
                serviceRule.Attach(this);
                serviceRule.SetRect(static_cast<u16>(rect.x + 2), static_cast<u16>(y), static_cast<u16>(rect.w - 4), 4);
                AddWidget(&serviceRule);
                y += 4;
            }
            if (!PagedLayout()) y += 3;
        }
        if (conversation_)
            for (size_t i = 0; i < conversation_->GetTopics().size(); ++i)
                AddLink(conversation_->GetTopics()[i].title.c_str(), kTalkTopicBase + static_cast<u32>(i),
                        kLinkColour, atMenu, y);
    }
    // Right-aligned under the speech view, 4 pixels below it, 120 by 28.
    if (phase == Phase::Continue) {
        continueButton.Attach(this);
        continueButton.SetRect(static_cast<u16>(speechView.x + speechView.w - 120),
                               static_cast<u16>(speechView.y + speechView.h + 4), 120, 28);
        // Lettered as the list's Ok and Cancel and the message boxes' buttons on the same pictures.
        continueButton.SetFramedText(StandardButtonFrames(game, true), StandardButtonFrames(game, false),
                                     "Continue", kTalkContinue, 1, 0x161616, game->GetTextColor(), 0x161616,
                                     game->GetPressedTextColor(), static_cast<u16>(kCommandUse));
        AddWidget(&continueButton);
    }
    // Each rebuild goes back to the first page of links.
    linkPage = 0;
    PageLinks();
    // The line over the exit link; the small square layouts and the tall small one have none.
    const u32 mode = host_.GetLayoutMode();
    // The rule sits 20, 36 or 26 pixels above the link area's bottom, depending on the mode.
    if (mode != 8 && mode != 5 && mode != 7) {
        const i32 above = (mode == 2 || mode == 6 || mode == 12 || mode == 13 || mode == 16) ? 20
                          : LargeMode(mode)                                                   ? 36
                                                                                              : 26;
        exitRule.Attach(this);
        exitRule.SetRect(static_cast<u16>(rect.x + 2), static_cast<u16>(rect.y + rect.h - above),
                         static_cast<u16>(rect.w - 4), 4);
        AddWidget(&exitRule);
    }
    exitLink.Attach(this);
    const i32 margin = LinkMargin();
    exitLink.SetupAt(hasProfile_ ? "Back" : "Goodbye", kTalkExit, static_cast<u16>(rect.x + margin),
                     static_cast<u16>(rect.y + rect.h - LinkStep()), static_cast<u16>(rect.w - margin),
                     static_cast<u16>(LinkStep()), kLinkColour, static_cast<u16>(kCommandBack), 0);
    // The exit works at the menu and when ended or idle, but not while the talk waits for
    // Continue, answers or a list choice.
    exitLink.EnablePen(atMenu || phase == Phase::Ended || phase == Phase::Idle ? 1 : 0);
    AddWidget(&exitLink);
    PlaceChoices();
}

// choicesShown_ keeps repeated rebuilds from placing the choices twice and reserving blank rows
// again. Any phase other than Answers or ObjectList withdraws them.
void CTalkScreen::PlaceChoices() {
    using Phase = CConversation::Phase;
    const Phase phase = conversation_ ? conversation_->GetPhase() : Phase::Idle;
    if (phase != Phase::Answers && phase != Phase::ObjectList) {
        WithdrawChoices();
        return;
    }
    if (choicesShown_) return;
    choicesShown_ = true;
    if (phase == Phase::Answers)
        ShowAnswers();
    else
        ShowObjectList();
}

// Each answer is laid out on a probe link at the view's width less the margin, and the heights are
// summed. The total is rounded up to speech rows: 50 pixels at a pitch of 16 give (50 + 15) / 16 =
// 4 rows.
i32 CTalkScreen::AnswerRows(i32& height) {
    height = 0;
    if (!conversation_) return 0;
    const i32 margin = LinkMargin();
    for (const CConversation::Answer& a : conversation_->GetAnswers()) {
        CTextLink probe;
        probe.Attach(this);
        probe.SetupAt(a.text.c_str(), 0, speechView.x, speechView.y, static_cast<u16>(speechView.w - margin),
                      0, kAnswerColour, 0, 0);
        height += probe.h;
    }
    const i32 pitch = SpeechPitch();
    return pitch > 0 ? (height + pitch - 1) / pitch : 0;
}

// Example: 12 visible rows at pitch 16 and a 28-pixel Ok button leave 96 - 28 - 12 = 56 pixels.
// With 18-pixel rows that is 3 rows, so 10 entries show 3. The height is 4 + 54 + 6 + 28 + 4 = 96
// pixels, which is 6 speech rows.
i32 CTalkScreen::ListRows(i32 entries, i32& visible) {
    // The list shows at most eight rows, and leaves at least half of the speech to its text.
    const i32 pitch = SpeechPitch();
    const i32 rowHeight = objectList.rowHeight > 0 ? objectList.rowHeight : pitch;
    listAccept.Attach(this);
    // The label is set here so that listAccept.h can be read.
    listAccept.SetLabel("Ok", kTalkListAccept);
    const i32 buttonHeight = listAccept.h > 0 ? listAccept.h : kButtonHeight;
    const i32 room = speechView.visibleRows * pitch / 2 - buttonHeight - 12;
    visible = std::max(1, std::min({entries, 8, room / std::max(rowHeight, 1)}));
    const i32 height = 4 + visible * rowHeight + 6 + buttonHeight + 4;
    return pitch > 0 ? (height + pitch - 1) / pitch : 0;
}

// Answers take precedence over the list. The list counts only once started, and its looks are set
// first so that rowHeight is known.
i32 CTalkScreen::ChoiceRows() {
    if (!conversation_ || speechView.lineHeight <= 0) return 0;
    i32 height = 0;
    if (!conversation_->GetAnswers().empty()) return AnswerRows(height);
    if (!conversation_->ListStarted()) return 0;
    SetupObjectListLooks();
    i32 visible = 0;
    return ListRows(static_cast<i32>(conversation_->GetListEntries().size()), visible);
}

// Example: with the insertion row at 9 and 3 rows reserved, the room starts at row 6, that is
// speechView.y + 6 * pitch. reservedRows_ records the count for WithdrawChoices.
i32 CTalkScreen::MakeRoom(i32 rows) {
    // Never more than the view takes in one go: the rows would wait for a Continue that is not shown.
    rows = std::min(rows, speechView.visibleRows - 1);
    if (rows <= 0) return 0;
    speechView.AddBlankLines(static_cast<u32>(rows));
    reservedRows_ = rows;
    // The room starts at the first of the blank rows, under the text.
    return speechView.y + (speechView.insertionRow - rows) * SpeechPitch();
}

// Each answer sends kTalkAnswerBase plus its slot, not its position in the list. OnCommand accepts
// slots 0 to 3.
void CTalkScreen::ShowAnswers() {
    i32 height = 0;
    i32 y = MakeRoom(AnswerRows(height));
    const i32 margin = LinkMargin();
    answerLinks.clear();
    for (const CConversation::Answer& a : conversation_->GetAnswers()) {
        auto link = std::make_unique<CTextLink>();
        link->Attach(this);
        link->SetupAt(a.text.c_str(), kTalkAnswerBase + static_cast<u32>(a.slot),
                      static_cast<u16>(speechView.x + margin), static_cast<u16>(y),
                      static_cast<u16>(speechView.w - margin), 0, kAnswerColour, 0, 0);
        link->EnablePen(1);
        y += link->h;
        AddWidget(link.get());
        answerLinks.push_back(std::move(link));
    }
}

void CTalkScreen::SetupObjectListLooks() {
    objectList.Attach(this);
    objectList.id = static_cast<u16>(kObjectList);
    // Font 2 in the large modes except 11, font 1 elsewhere. The row height is the selected font's
    // line height plus 2, and it is only set when fonts exist.
    objectList.font = LargeMode(host_.GetLayoutMode()) && host_.GetLayoutMode() != 11 ? 2 : 1;
    objectList.textColour = 0xffffff;
    objectList.backgroundColour = 0x161616;
    objectList.background = CListBox::kOwnBackground;
    objectList.frame = 1;
    if (fonts) {
        fonts->Select(objectList.font, objectList.textColour, objectList.backgroundColour);
        objectList.rowHeight = CurrentLineHeight(fonts) + 2;
    }
}

void CTalkScreen::ShowObjectList() {
    SetupObjectListLooks();
    const std::vector<CConversation::ListEntry>& entries = conversation_->GetListEntries();
    // Every entry is labelled with this prefix and measured against the view's width less 10 to
    // find the widest label.
    const char* prefix = SmallMode(host_.GetLayoutMode()) ? "-\x0b" : "- ";
    objectList.ResetItems();
    objectList.selection = -1;
    objectList.topRow = 0;
    i32 widest = 0;
    fonts->Select(objectList.font, objectList.textColour, objectList.backgroundColour);
    for (const CConversation::ListEntry& e : entries) {
        const std::string label = prefix + e.title;
        objectList.AddItem(label.c_str(), e.id.c_str(), 0);
        i32 width = 0, lines = 0;
        fonts->MeasureText(label.c_str(), speechView.w - 10, width, lines);
        widest = std::max(widest, width);
    }
    objectList.selection = -1;
    i32 visible = 0;
    const i32 rows = ListRows(static_cast<i32>(entries.size()), visible);
    const i32 top = MakeRoom(rows);
    // Formatted for the view's width less 10, at least two thirds of it, and clear of the arrows.
    const i32 margin = LinkMargin();
    const i32 most = speechView.w - margin - kArrowWidth - 8;
    // Example: a 300-pixel view with margin 10 allows at most 262. The widest label of 120 asks
    // for 130, but two thirds plus one is 201, so the list is 201 wide.
    const i32 width = std::min(most, std::max(widest + 10, speechView.w * 2 / 3 + 1));
    objectList.visibleRows = visible;
    objectList.SetRect(static_cast<u16>(speechView.x + margin), static_cast<u16>(top + 4), static_cast<u16>(width),
                       static_cast<u16>(visible * objectList.rowHeight));
    AddWidget(&objectList);
    // The arrows appear only when entries outnumber the visible rows, 5 pixels right of the list,
    // one at its top and one at its bottom.
    if (static_cast<i32>(entries.size()) > visible) {
        const i32 ax = objectList.x + objectList.w + 5;
        for (int i = 0; i < 2; ++i) {
            CRecordHolder** pictures = i == 0 ? listUpPictures_ : listDownPictures_;
            const u16 first = i == 0 ? kListUpPicture : kListDownPicture;
            pictures[0] = game ? game->GetInterfacePicture(first) : nullptr;
            pictures[1] = game ? game->GetInterfacePicture(static_cast<u16>(first + 1)) : nullptr;
            CBitmapButton& arrow = i == 0 ? listUp : listDown;
            arrow.Attach(this);
            arrow.SetPictures(pictures, i == 0 ? kTalkListUp : kTalkListDown, 0);
            arrow.transparent = 1;
            arrow.SetRect(static_cast<u16>(ax),
                          static_cast<u16>(i == 0 ? objectList.y : objectList.y + objectList.h - kArrowHeight),
                          kArrowWidth, kArrowHeight);
            AddWidget(&arrow);
        }
    }
    // Ok sits 6 pixels under the list, and Cancel 8 pixels right of Ok.
    const i32 by = objectList.y + objectList.h + 6;
    PlaceButton(listAccept, "Ok", kTalkListAccept, objectList.x, by);
    PlaceButton(listCancel, "Cancel", kTalkListCancel, listAccept.x + listAccept.w + 8, by);
}

void CTalkScreen::PlaceButton(CTextButton& button, const char* caption, u32 command, i32 x, i32 y) {
    // The buttons of the game's message boxes and menus, at least as wide as "Continue".
    button.Attach(this);
    button.SetLabel(caption, command);
    button.SetRect(static_cast<u16>(x), static_cast<u16>(y), static_cast<u16>(std::max<i32>(button.w, kButtonWidth)),
                   button.h);
    AddWidget(&button);
}

// The blank rows reserved by MakeRoom are given back to the view. choicesShown_ is cleared so that
// the next Answers or ObjectList phase places its choices anew.
void CTalkScreen::WithdrawChoices() {
    for (auto& link : answerLinks) RemoveWidget(link.get());
    answerLinks.clear();
    for (CWidget* w : std::initializer_list<CWidget*>{&objectList, &listUp, &listDown, &listAccept, &listCancel})
        RemoveWidget(w);
    if (reservedRows_ > 0) speechView.TakeBackBlankLines(static_cast<u32>(reservedRows_));
    reservedRows_ = 0;
    choicesShown_ = false;
}

// The list widgets are drawn only while attached to this screen and shown, so parts never placed
// in this talk are skipped.
void CTalkScreen::DrawChoices() {
    for (auto& link : answerLinks) link->Draw();
    for (CWidget* w : std::initializer_list<CWidget*>{&objectList, &listUp, &listDown, &listAccept, &listCancel})
        if (w->owner == this && w->IsShown()) w->Draw();
}

bool CTalkScreen::PagedLayout() const {
    const u32 mode = host_.GetLayoutMode();
    return mode == 5 || mode == 8;
}

void CTalkScreen::PageLinks() {
    linkPages.assign(links.size(), 0);
    if (!PagedLayout()) return;
    const u8* area = FindLayoutRect(game, kLayoutGroup, kLinkArea);
    if (!area) return;
    CWidget rect;
    rect.SetLayoutRect(area);
    // A link counts once per text line; after each six counted lines the next starts a new page.
    u32 counted = 0;
    i32 y = rect.y;
    for (size_t i = 0; i < links.size(); ++i) {
        CTextLink& link = *links[i];
        const u32 lines = link.lineCount > 0 ? static_cast<u32>(link.lineCount) : 1;
        // A link of several lines that would cross the page's end starts the next page.
        if (counted > 0 && counted / kLinesPerPage != (counted + lines - 1) / kLinesPerPage)
            counted = (counted / kLinesPerPage + 1) * kLinesPerPage;
        if (counted % kLinesPerPage == 0) y = rect.y;
        linkPages[i] = counted / kLinesPerPage;
        link.y = static_cast<u16>(y);
        y += link.h > 0 ? link.h : LinkStep();
        counted += lines;
    }
    const u32 pages = counted == 0 ? 1 : (counted + kLinesPerPage - 1) / kLinesPerPage;
    // Clamps a page past the end, which the next-page command relies on.
    if (linkPage >= pages) linkPage = pages - 1;
    for (size_t i = 0; i < links.size(); ++i) links[i]->Show(linkPages[i] == linkPage ? 1 : 0);
    const bool paged = pages > 1;
    previousPage.Show(paged ? 1 : 0);
    nextPage.Show(paged ? 1 : 0);
    previousPage.EnablePen(paged && linkPage > 0 ? 1 : 0);
    nextPage.EnablePen(paged && linkPage + 1 < pages ? 1 : 0);
}

// The texts of the shown links in order, with the exit link always last.
std::vector<std::string> CTalkScreen::ShownLinks() const {
    std::vector<std::string> out;
    for (const auto& link : links)
        if (link->IsShown()) out.push_back(link->text.GetText());
    out.push_back(exitLink.text.GetText());
    return out;
}

std::vector<std::string> CTalkScreen::ShownAnswers() const {
    std::vector<std::string> out;
    for (const auto& link : answerLinks)
        if (link->IsShown()) out.push_back(link->text.GetText());
    return out;
}

void CTalkScreen::Resume() { Redraw(); }

// Draws the form, then the speech lines the view already holds, then the choices over them, in
// that order so the choices stay on top.
void CTalkScreen::Redraw() {
    flags |= kFormRedrawAll;
    Draw();
    // The view draws only what rolls in; a full repaint must bring back what it already shows.
    if (speechView.IsShown() && speechView.visibleRows > 0) speechView.DrawLines();
    // What stands in the speech comes back over the rows just drawn.
    DrawChoices();
    ResetInputGuard();
}

u32 CTalkScreen::OnKey(u32 key) {
    // The exit link's own key is the down key of the handhelds' pad; a desktop leaves by Escape too.
    if (modalChild == nullptr && key == kCommandCancel) key = kCommandBack;
    return CScreen::OnKey(key);
}

u32 CTalkScreen::OnCommand(u32 command) {
    if (!conversation_) return 0;
    // While the bet dialog is open, any command closes it. Only its Ok goes on to StartCardGame,
    // whose message callback shows text in a modal message box over the talk.
    if (screenState == kBetOpen) {
        // The bet dialog's Ok or Cancel: the talk goes on, or the card game starts when the gold
        // covers the bet.
        screenState = kTalking;
        const i32 bet = betDialog.Bet();
        CloseModal();
        Redraw();
        if (command != CBetDialog::kOk) return 0;
        return StartCardGame(*this, host_.GetCustomer(), bet, [this](const char* text) {
            ShowMessageText(game, &messageView, text, CButtonBar::kOk, &messageBar, this);
            OpenModal(&messageBar);
            Draw();
        });
    }
    // Command 1 closes whatever modal child is open.
    if (command == 1 && modalChild) {
        CloseModal();
        Redraw();
        return 0;
    }
    // A service dialog's closing command gives the talk back.
    if (screenState == kRepairOpen || screenState == kTrainingOpen || screenState == kEnchantOpen) {
        screenState = kTalking;
        CloseModal();
        Redraw();
        return 0;
    }
    using Phase = CConversation::Phase;
    const Phase phase = conversation_->GetPhase();
    // Choosing a topic resets the unread line count before the conversation answers.
    if (command >= kTalkTopicBase && command < kTalkTopicBase + 0x100) {
        linesSinceWait_ = 0;
        conversation_->ChooseTopic(static_cast<int>(command - kTalkTopicBase));
    } else if (command == kTalkContinue) {
        PlayInterfaceSound(game, 0, 10);
        // The view stopped at a full page and holds its rows until told to go on; without this the
        // waiting text never came in and the talk stayed at "Continue" for good.
        speechView.scrolled = 0;
        // The lines about to roll in count as unread, so NeedsContinue keeps the choices back
        // until they fit.
        linesSinceWait_ = static_cast<i32>(speechView.PendingCount());
        conversation_->Continue();
    } else if (command >= kTalkAnswerBase && command < kTalkAnswerBase + 4) {
        if (phase != Phase::Answers) return 0;
        WithdrawChoices();
        linesSinceWait_ = 0;
        conversation_->ChooseAnswer(static_cast<int>(command - kTalkAnswerBase));
    } else if (command == kObjectList && objectList.lastAction != kListItemChosen) {
        return 0;  // the list drew its new selection itself
    } else if (command == kTalkListUp || command == kTalkListDown) {
        if (phase != Phase::ObjectList || objectList.visibleRows <= 0) return 0;
        // Pages by the visible row count. Example: 7 entries and 3 rows go 0, 3, 6; from 6 a
        // further step to 9 is refused, and from 0 a step up to -3 is refused.
        const i32 step = command == kTalkListUp ? -objectList.visibleRows : objectList.visibleRows;
        const i32 top = objectList.topRow + step;
        if (top < 0 || top >= objectList.GetCount()) return 0;
        objectList.topRow = top;
        objectList.Draw();
        return 0;
    } else if (command == kTalkListAccept || command == kObjectList) {
        // Ok, or the use key on the list's selection.
        if (phase != Phase::ObjectList) return 0;
        const i32 chosen = objectList.ValidSelection();
        if (chosen < 0) return 0;
        WithdrawChoices();
        linesSinceWait_ = 0;
        conversation_->AcceptListEntry(chosen);
    } else if (command == kTalkListCancel) {
        if (phase != Phase::ObjectList) return 0;
        WithdrawChoices();
        linesSinceWait_ = 0;
        conversation_->CancelList();
    } else if (command == kTalkBuySell) {
        // entryA is set to 0 and keepOnStack raised before the shop screen id is returned; Leave
        // clears keepOnStack again.
        entryA = 0;
        keepOnStack = 1;
        return kScreenShop;
    } else if (command == kTalkRepair && npc_) {
        repairDialog.Attach(game);
        repairDialog.Open(host_.GetTradeWorld(), GetNpcPriceLevel(host_, *npc_));
        screenState = kRepairOpen;
        OpenModal(&repairDialog);
        return 0;
    } else if (command == kTalkEnchant && npc_) {
        // The enchanting dialog is opened with three times the NPC's enchant level.
        CEnchantSelectDialog& selection = enchanting.Open(host_, *npc_, 3 * npc_->GetEnchantLevel());
        screenState = kEnchantOpen;
        OpenModal(&selection);
        return 0;
    } else if (command == kTalkTraining && npc_) {
        trainingDialog.Attach(game);
        trainingDialog.Open(host_.GetTradeWorld(), *npc_);
        screenState = kTrainingOpen;
        OpenModal(&trainingDialog);
        return 0;
    } else if (command == kTalkCards && npc_) {
        screenState = kBetOpen;
        betDialog.Open(npc_->maxBet);
        OpenModal(&betDialog);
        Draw();
        return 0;
    } else if ((command == kPreviousPage || command == kNextPage) && PagedLayout()) {
        PlayInterfaceSound(game, 0, 10);
        // Next only increments; PageLinks clamps it to the last page. Previous stops at 0.
        linkPage = command == kNextPage ? linkPage + 1 : (linkPage > 0 ? linkPage - 1 : 0);
        PageLinks();  // keeps the page among those that exist
        Redraw();
        return 0;
    } else if (command == kTalkExit) {
        if (CScriptContext* context = host_.GetScriptContext()) context->SetRouting(kRouteGameView);
        // The player who came in by a door shuts it behind him.
        if (doorFlag != 0)
            WidgetGameData().PlaySound("bsnd_cdoorclose", 10);
        else
            PlayInterfaceSound(game, 1, 10);
        doorFlag = 0;
        return kScreenBack;
    } else {
        return 0;
    }
    // Topic, Continue, answer and list choices fall through to here: the links and choices follow
    // the conversation's new phase.
    RebuildLinks();
    Redraw();
    return 0;
}
