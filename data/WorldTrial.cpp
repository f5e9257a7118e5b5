/*
 * Builds a trial world list that shares the live list's finder and installed entries, then opens
 * it; Open gives 0 only when the game databases fail.
 */
#include "data/WorldTrial.h"

CWorldTrial::CWorldTrial(CWorldList& live) : lists_(textures_), worlds_(lists_, live.Finder(), nullptr) {
    const CWorldEntryArray& installed = live.Installed();
    for (u32 i = 0; i < installed.GetCount(); ++i) AppendWorldEntry(worlds_.Installed(), installed[i]);
}

int CWorldTrial::Open() {
    if (!worlds_.OpenGameDatabases()) return 0;
    worlds_.OpenInstalledWorlds();
    return 1;
}
