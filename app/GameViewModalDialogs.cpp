/*
 * Opens the game view's modal dialogs. Rest, potions and lock picking are built fresh as forms the
 * caller owns, while the spell book, voyage and mark and recall are routed to the game's kept
 * CGameViewDialogs. After a dialog is used, ChosenPotion, CastChosenSpell and ReportRest check its
 * real type with dynamic_cast, so a form of another kind yields null, false or no effect. The
 * lock-picking helpers and the enchanting object live in members so they outlast the call that
 * opens them.
 */
#include "app/GameViewModalDialogs.h"

#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "data/ItemType.h"
#include "world/GameScreen.h"
#include "screens/npc/LockPickDialog.h"
#include "screens/npc/NpcEnchanting.h"
#include "screens/npc/PlayerCrafts.h"
#include "screens/npc/PotionDialog.h"
#include "screens/npc/RestDialog.h"
#include "screens/panels/SpellBookDialog.h"

namespace {

// Raw pointers into the player's item list, rebuilt on each call. ChosenPotion builds it again so
// the selection is read against the items carried at that moment.
std::vector<CItemInstance*> Carried(CPlayer& player) {
    std::vector<CItemInstance*> carried;
    for (const auto& item : player.items) carried.push_back(item.get());
    return carried;
}

}  // namespace

// A door's lock word as the lock-picking dialog sees it.
class CLockWordTarget : public ILockTarget {
public:
    // Keeps a reference to the caller's word, so SetLockWord writes straight into it; that word
    // must stay alive as long as this target does.
    explicit CLockWordTarget(u16& word) : word_(word) {}
    u16 GetLockWord() const override { return word_; }
    void SetLockWord(u16 word) override { word_ = word; }

private:
    u16& word_;
};

CGameViewModalDialogs::CGameViewModalDialogs(CGame& game) : game_(game) {}

CGameViewModalDialogs::~CGameViewModalDialogs() = default;

// Only rest and potions are built here; every other kind gives null.
std::unique_ptr<CForm> CGameViewModalDialogs::OpenDialog(CGameViewDialog kind) {
    switch (kind) {
    case CGameViewDialog::kRest: {
        auto rest = std::make_unique<CRestDialog>();
        rest->Attach(&game_);
        rest->Open(nullptr, game_.GetCustomer(), game_.GetGameScreen());
        return rest;
    }
    case CGameViewDialog::kPotions: {
        auto potions = std::make_unique<CPotionDialog>();
        potions->Attach(&game_);
        // An empty list opens nothing: the view says there is nothing to drink.
        if (potions->Open(Carried(game_.player)) == 0) return nullptr;
        return potions;
    }
    default: return nullptr;
    }
}

// The spell book and the voyage are the game's own dialogs, kept between their openings.
bool CGameViewModalDialogs::OpenKeptDialog(CGameViewDialog kind, const char* text, const char* destination) {
    switch (kind) {
    case CGameViewDialog::kSpellBook: return game_.GetViewDialogs().OpenSpellBook();
    case CGameViewDialog::kRealmTravel: return game_.GetViewDialogs().OpenVoyage(text, destination);
    case CGameViewDialog::kMarkRecall:
        // Mark mode only for the exact text "mark"; a null or any other text opens recall.
        return game_.GetViewDialogs().OpenMarkRecall(text && std::string_view(text) == "mark");
    default: return false;
    }
}

void CGameViewModalDialogs::CloseKeptDialog(CGameViewDialog kind) {
    // Only the voyage holds anything to free on closing; other kinds are ignored.
    if (kind == CGameViewDialog::kRealmTravel) game_.GetViewDialogs().ReleaseVoyagePicture();
}

CItemInstance* CGameViewModalDialogs::ChosenPotion(CForm& dialog) {
    auto* potions = dynamic_cast<CPotionDialog*>(&dialog);
    return potions ? potions->GetSelectedPotion(Carried(game_.player)) : nullptr;
}

// The book's cast command: the chosen spell, or the chosen scroll or wand, goes to the game view,
// which pays for it and starts the casting hands.
bool CGameViewModalDialogs::CastChosenSpell(CForm& dialog) {
    auto* book = dynamic_cast<CSpellBookDialog*>(&dialog);
    CGameScreen* view = game_.GetGameScreen();
    if (!book || !view) return false;
    const CSpell* spell = book->GetSelectedSpell();
    // A chosen spell wins: the item is asked for only when no spell is chosen. With both a spell
    // and a scroll picked, the spell is cast with a null item.
    CItemInstance* item = spell ? nullptr : book->GetSelectedItem();
    if (!spell && !item) return false;
    return view->CastSpell(spell, item);
}

void CGameViewModalDialogs::ReportRest(CForm& dialog, bool exposed) {
    if (auto* rest = dynamic_cast<CRestDialog*>(&dialog)) rest->SetRained(exposed);
}

std::unique_ptr<CForm> CGameViewModalDialogs::OpenLockPick(u16& lockWord) {
    const CRuleContext* rules = game_.player.GetWorld();
    // No dialog without rules bound to the player, since the crafts object needs them.
    if (!rules) return nullptr;
    // Kept in members rather than locals so they stay alive after this returns; each new lock pick
    // replaces the previous pair.
    picker_ = std::make_unique<CPlayerCrafts>(game_.player, *rules, game_.GetRecipes());
    picker_->SetMessageSink([this](const char* text) {
        // Messages are dropped when no game view exists at the time they arrive.
        if (CGameScreen* view = game_.GetGameScreen()) view->AppendMessage(text);
    });
    lock_ = std::make_unique<CLockWordTarget>(lockWord);
    auto dialog = std::make_unique<CLockPickDialog>();
    dialog->Attach(&game_);
    dialog->Open(picker_.get(), lock_.get(), game_.GetRandom());
    return dialog;
}

bool CGameViewModalDialogs::OpenSpellEnchanting(int level, bool recharge) {
    CGameScreen* view = game_.GetGameScreen();
    if (!view || !game_.player.GetWorld()) return false;
    // Built on first use and reused; OpenForSpell hands back the form that the view opens as its
    // modal child.
    if (!enchanting_) enchanting_ = std::make_unique<CNpcEnchanting>();
    view->OpenModal(&enchanting_->OpenForSpell(game_, level, recharge));
    return true;
}
