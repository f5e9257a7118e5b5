// Text that comes from the system (a folder's path, a file's name) in the game's fonts: the system
// spells names in UTF-8, the fonts draw the Western code page, some of whose codes they give to
// glyphs of their own (the highlighted digits, the marks).
#pragma once

#include <string>
#include <string_view>

// Each UTF-8 letter the fonts draw becomes its code; one they cannot draw becomes '?'. Bytes that are
// not UTF-8 stay as they are: they are the code page's own (a world's name read from its file).
std::string FontTextFromSystem(std::string_view text);
