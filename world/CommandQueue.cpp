/*
 * Keeps game-view commands in two stores: an ordered row of steps and turns, and one slot per
 * other kind. Each entry carries its keeping time and a rising counter. Keep and Take call Enter
 * first, so a new moment empties both stores before anything is kept or taken. Take returns the
 * lowest counter among the first move and the other slots.
 */
#include "world/CommandQueue.h"

#include <algorithm>

#include "ui/ScreenIds.h"

int CCommandQueue::KindOf(u32 command) {
    switch (command) {
    case kCommandForward:
    case kCommandBack:
    case kCommandTurnLeft:
    case kCommandTurnRight:
    case kCommandStrafeLeft:
    case kCommandStrafeRight: return kMove;
    case kCommandAttack: return kAttack;
    case kCommandSpellBook: return kSpellBook;
    case kCommandPotions: return kPotions;
    case kCommandRest: return kRest;
    case kCommandUse: return kUse;
    case kCommandCancel: return kMenu;
    case kCommandInventory: return kInventory;
    default: return kNotKept;
    }
}

void CCommandQueue::Enter(u32 moment) {
    // Repeated calls in the same moment keep everything.
    if (moment == moment_) return;
    Clear();
    moment_ = moment;
}

bool CCommandQueue::Keep(u32 command, u32 now, u32 moment) {
    const int kind = KindOf(command);
    if (kind == kNotKept) return false;
    Enter(moment);
    if (kind != kMove) {
        // The counter rises across all kinds, so a replacement also moves behind everything
        // already kept.
        others_[static_cast<size_t>(kind)] = Entry{command, now, ++counter_};
        return true;
    }
    // The empty slots are always last (PopMove keeps them there), so the first empty slot comes
    // right after the waiting moves.
    auto free = std::find_if(moves_.begin(), moves_.end(), [](const Entry& e) { return e.command == 0; });
    if (free == moves_.end()) return false;
    *free = Entry{command, now, ++counter_};
    return true;
}

u32 CCommandQueue::Take(u32 now, u32 moment) {
    Enter(moment);
    // The unsigned difference stays right when the tick wraps. An entry kept at 1000 is still live
    // at 4000 and expires at 4001.
    const auto expired = [now](const Entry& e) { return e.command != 0 && now - e.at > kLife; };
    for (Entry& e : others_)
        if (expired(e)) e = Entry{};
    // The steps and turns stay in their order: the expired ones are the first.
    while (expired(moves_.front())) PopMove();
    // Only the front move needs comparing: moves behind it were kept later and have higher
    // counters.
    Entry* oldest = moves_.front().command != 0 ? &moves_.front() : nullptr;
    for (Entry& e : others_)
        if (e.command != 0 && (!oldest || e.order < oldest->order)) oldest = &e;
    if (!oldest) return 0;
    const u32 command = oldest->command;
    if (oldest == &moves_.front())
        PopMove();
    else
        *oldest = Entry{};
    // Those behind it waited in line, not for the view: their time starts again as it runs, or a
    // blow kept before the book would use up the book's time with its own exchange.
    for (Entry& e : moves_)
        if (e.command != 0) e.at = now;
    for (Entry& e : others_)
        if (e.command != 0) e.at = now;
    return command;
}

void CCommandQueue::Postpone(u32 ms) {
    for (Entry& e : moves_)
        if (e.command != 0) e.at += ms;
    for (Entry& e : others_)
        if (e.command != 0) e.at += ms;
}

void CCommandQueue::PopMove() {
    // Rotating left by one moves each move up a slot and carries the old front to the end, where
    // it is cleared.
    std::rotate(moves_.begin(), moves_.begin() + 1, moves_.end());
    moves_.back() = Entry{};
}

void CCommandQueue::Forget(u32 command) {
    const int kind = KindOf(command);
    if (kind == kMove)
        moves_.fill(Entry{});
    else if (kind != kNotKept)
        others_[static_cast<size_t>(kind)] = Entry{};
}

void CCommandQueue::Clear() {
    moves_.fill(Entry{});
    others_.fill(Entry{});
}

bool CCommandQueue::Empty() const {
    const auto kept = [](const Entry& e) { return e.command != 0; };
    return std::none_of(moves_.begin(), moves_.end(), kept) && std::none_of(others_.begin(), others_.end(), kept);
}
