// The scripts of the built world, as script text for the assembler, and the stored conditions its
// conversations carry. The world's database records take them once the world records are written.
#pragma once

#include "tools/content/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct WorldScript {
    const char* id;      // the script record's id text
    const char* source;  // script text (see vantrel_scriptasm --help)
};

// The town's sign, the lever that works the cellar chapel's gate, the pressure plate before the
// cellar, the ring quest (the merchant's talk: asking about the ring, and bringing it back); the crypt's lever and shrine, and Maren's quest line;
// the elder's errand, handed over by the elder and ended by the smith; the shepherd's errand, handed
// over and ended in her talk; the boatman who rows to the additional worlds.
const std::vector<WorldScript>& WorldScripts();

struct CompiledScript {
    std::string id;
    std::vector<uint8_t> code;
};

// The world's scripts in compiled form, with line records so that a script error names its line. A
// script that does not assemble stops the build: std::runtime_error with its id and the error.
std::vector<CompiledScript> CompileWorldScripts();

// One of the world's scripts compiled, by id (a dialogue line carries it); std::runtime_error when none.
std::vector<uint8_t> CompileWorldScript(const std::string& id);
// Script text compiled as a dialogue line carries it (a line's own small script, with no id of its
// own); std::runtime_error with the assembler's error when it does not assemble.
std::vector<uint8_t> CompileScriptText(const std::string& source);

// A stored condition at the writer's position: parameter text, then at the record's next even offset
// the value, the kind, the operator and the extra operand.
void WriteCondition(ByteWriter& out, const std::string& parameter, int16_t value, int8_t kind, uint8_t op,
                    uint8_t extra = 0);

// Hesper the merchant's lost ring: her quest, and the ring it sends the player to find.
inline constexpr const char* kRingQuestId = "bres_q_ring";
inline constexpr const char* kRingItemId = "bres_ring";
// The elder's errand: his letter goes to the smith.
inline constexpr const char* kElderQuestId = "base_q_elder";
inline constexpr const char* kElderLetterId = "base_letter_elder";
// Maren's quest below her cellar.
inline constexpr const char* kCellarQuestId = "base_q_cellar";
// Tamsin's errand: the wolves' den on the stony rise, whose three wolves go by these placement names.
inline constexpr const char* kWolvesQuestId = "base_q_wolves";
inline constexpr const char* kDenWolves[3] = {"base_denwolf1", "base_denwolf2", "base_denwolf3"};

}  // namespace content
