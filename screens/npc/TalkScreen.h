// The talk screen (screen 2): the conversation with one NPC. Its portrait and name, a column of links
// (the NPC's services when it has no services menu of its own, a line, the topics, a line and
// "Back"/"Goodbye"), and the speech view in which the NPC's lines and the player's words accumulate.
// What the player is asked stands in the speech under the words that ask it: the answers of a line as
// links, or the list a script offers with its arrows, Ok and Cancel. The conversation itself is
// CConversation; the script world reaches it through EndTalk, SetGoNext, SetGoFirst, CreateObjectList
// and AddListEntry.
#pragma once

#include <memory>
#include <vector>

#include "core/Types.h"
#include "screens/npc/BetDialog.h"
#include "screens/npc/Conversation.h"
#include "screens/npc/NpcEnchanting.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/SmithRepairDialog.h"
#include "screens/npc/TrainingDialog.h"
#include "ui/ButtonBar.h"
#include "ui/Buttons.h"
#include "ui/ListBox.h"
#include "ui/PictureWidgets.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/TextLabel.h"
#include "ui/TextLink.h"
#include "ui/TextView.h"

class CNpc;
class CRecordHolder;
class CScreenHost;

// A separator of the link column: a groove four pixels high.
class CTalkRule : public CWidget {
public:
    void Draw() override;
};

class CTalkScreen : public CScreen, public ITalkOutput {
public:
    static constexpr u16 kLayoutGroup = 28;
    // The object list's own command: a row tapped (the selection moved).
    static constexpr u32 kObjectList = 0x6500;
    // Screen states: talking, or a service or the bet dialog open over the talk.
    enum : u32 { kTalking = 1, kRepairOpen = 2, kEnchantOpen = 3, kTrainingOpen = 4, kBetOpen = 6 };

    explicit CTalkScreen(CScreenHost& host) : host_(host) {}

    void Enter(u32 a, u32 b, u32 c, u32 d) override;
    void Leave() override;
    // Back from a screen the talk opened (the card game, the shop): the speech comes back with it.
    void Resume() override;
    u32 OnCommand(u32 command) override;
    // Escape says "Back" (or "Goodbye") as the down key does, when no dialog is open over the talk.
    u32 OnKey(u32 key) override;
    u32 OnTick(u32 tick) override;

    // The script commands of a running talk.
    void EndTalk();
    void SetGoNext();
    void SetGoFirst();
    void CreateObjectList();
    void AddListEntry(const char* id, const char* title);
    // A script's message in the speech (its macros already expanded).
    void ShowScriptText(const char* text, i32 style);

    const CNpc* GetNpc() const { return npc_; }
    const CConversation* GetConversation() const { return conversation_.get(); }
    // The captions of the links shown, top to bottom (the exit link last).
    std::vector<std::string> ShownLinks() const;
    // The captions of the answers offered, top to bottom.
    std::vector<std::string> ShownAnswers() const;

    CPicture columnFrame, linkFrame, headerFrame;
    CPanel portrait;
    CTextLabel nameLabel;
    CTextView speechView;
    CBitmapButton continueButton;
    CTextLink exitLink;
    CTalkRule serviceRule;  // under the service links
    CTalkRule exitRule;     // over the exit link
    CBitmapButton previousPage;  // the link column's pages in the small square layouts
    CBitmapButton nextPage;
    u32 linkPage = 0;
    std::vector<std::unique_ptr<CTextLink>> links;  // services and topics
    std::vector<u32> linkPages;                     // the page of each link
    // In the speech, under its text: the answers of a line, or a script's list with its buttons.
    std::vector<std::unique_ptr<CTextLink>> answerLinks;
    CListBox objectList;
    CBitmapButton listUp, listDown;
    CTextButton listAccept, listCancel;
    u32 doorFlag = 0;
    // The services the talk offers itself (an NPC without a services menu).
    CSmithRepairDialog repairDialog;
    CTrainingDialog trainingDialog;
    CNpcEnchanting enchanting;
    CBetDialog betDialog;
    CTextView messageView;
    CButtonBar messageBar;

    // ITalkOutput
    void AppendSpeech(const char* text, int style, bool startsUtterance) override;
    void RunLineScript(const u8* code, u32 size) override;
    void SetAnswerNumber(i32 answer) override;
    void SetChosenEntry(const char* text) override;
    bool NeedsContinue(int answerLines) override;

private:
    void RebuildLinks();
    // The answers or the list, placed in the speech once the conversation asks for them; withdrawn
    // (their blank rows taken back) before the player's choice is said.
    void PlaceChoices();
    void ShowAnswers();
    void ShowObjectList();
    void WithdrawChoices();
    void DrawChoices();
    // Speech rows the answers or the list about to be offered need (0 for none).
    i32 ChoiceRows();
    i32 AnswerRows(i32& height);
    i32 ListRows(i32 entries, i32& visible);
    // Blank rows the speech receives so that its text moves up over room of that height.
    i32 MakeRoom(i32 height);
    i32 SpeechPitch() const { return speechView.lineHeight + 1; }
    i32 LinkMargin() const;
    void SetupObjectListLooks();
    void PlaceButton(CTextButton& button, const char* caption, u32 command, i32 x, i32 y);
    // The small square layouts show six link lines a page.
    bool PagedLayout() const;
    void PageLinks();
    void AddLink(const char* text, u32 command, u32 colour, bool pen, i32& y);
    i32 LinkStep() const;
    void Redraw();

    CScreenHost& host_;
    CNpc* npc_ = nullptr;
    bool hasProfile_ = false;
    bool greetingPending_ = false;
    std::unique_ptr<IConditionEvaluator> ownConditions_;
    std::unique_ptr<CConversation> conversation_;
    // The blank rows the shown answers or list hold in the speech.
    i32 reservedRows_ = 0;
    bool choicesShown_ = false;
    // Rows that came into the speech since the player last acted: they stay in view with the choices.
    i32 linesSinceWait_ = 0;
    CRecordHolder* listUpPictures_[3] = {nullptr, nullptr, nullptr};
    CRecordHolder* listDownPictures_[3] = {nullptr, nullptr, nullptr};
};
