// The scan of the program folder for additional worlds: every world database that is not one of the
// game's own, one entry per short name.
#pragma once

#include <functional>
#include <string>

class CPdbFile;
class CWorldEntryArray;

// Rebuilds list from the additional world databases in the program folder of db's finder. db is a
// constructed, closed database object that the scan reuses for every file and leaves closed. A file
// that calls itself an additional world (creator "VnTl", type "VnTW") but is damaged is skipped, and
// `skipped` (when given) hears its file name and one sentence that says what is wrong.
void ScanWorldDatabases(
    CPdbFile& db, CWorldEntryArray& list,
    const std::function<void(const std::string& file, const std::string& why)>& skipped = {});

// What is wrong with a database file that is there but did not open, as one sentence that begins with
// `file`; empty when it could not be read at all (then it may as well be missing).
std::string DescribeOpenFailure(const CPdbFile& db, const std::string& file);
