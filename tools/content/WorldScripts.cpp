/*
 * Keeps the built world's scripts as id and source pairs in one static table and turns them into
 * bytecode with the script assembler. Every compile path goes through Compile, which asks for line
 * records and throws std::runtime_error naming the script when assembly fails. CompileWorldScript
 * finds a script by id by compiling the whole table on each call and moving out the match. Because
 * of that, one script that fails to assemble makes every lookup fail. WriteCondition is separate
 * from the scripts: it lays out a stored dialogue condition on a ByteWriter.
 */
#include "tools/content/WorldScripts.h"

#include <stdexcept>

#include "tools/scriptasm/ScriptAssembler.h"

namespace content {

// The table is a function-local static, built on the first call and returned by const reference.
// Its entries therefore live for the rest of the program, and callers share one copy rather than
// rebuilding it.
const std::vector<WorldScript>& WorldScripts() {
    // Entries are looked up by comparing ids in table order, so if an id appeared twice,
    // CompileWorldScript would always return the earlier entry's code. The script texts are plain
    // string literals handed unchanged to the assembler.
    static const std::vector<WorldScript> scripts = {
        {"bres_sign_town",
         "// The town's sign greets whoever reads it.\n"
         "if (evtuse()) message(\"Vantrel Town. The inn is the house on the square, the cellar stairs "
         "lie north-west. Welcome, %PCName%.\");\n"},
        {"bres_lever_gate",
         "// The lever opens the cellar chapel's gate, and closes it again.\n"
         "if (evtuse()) {\n"
         "    if (ison()) {\n"
         "        setoff();\n"
         "        base_chapel_gate.close();\n"
         "        message(\"The gate rattles shut.\");\n"
         "    } else {\n"
         "        seton();\n"
         "        base_chapel_gate.open();\n"
         "        playsound(\"bsnd_gate\", 8);\n"
         "        message(\"Somewhere a gate grinds open.\");\n"
         "    }\n"
         "}\n"},
        {"bres_plate_cellar",
         "// The plate before the cellar clicks once and warns.\n"
         "if (evtstepon()) {\n"
         "    if (getglobal(\"cellar_warned\") == 0) {\n"
         "        setglobal(\"cellar_warned\", 1);\n"
         "        message(\"The floor plate clicks under your feet. Something below stirs.\");\n"
         "    }\n"
         "}\n"},
        {"base_talk_merchant_ring",
         "// Hesper lost her ring by the well; asking about it hands over her quest.\n"
         "if (!player.hasquest(\"bres_q_ring\")) {\n"
         "    player.addquest(\"bres_q_ring\");\n"
         "    message(\"Bring it back to me, %PCName%, and you will not regret it.\");\n"
         "} else message(\"It must lie in the grass by the well, east of the town.\");\n"},
        {"base_talk_merchant_ringback",
         "// The ring comes back: Hesper takes it, ends her quest and pays for it (the quest is handed\n"
         "// over first when the ring was found before she asked).\n"
         "if (!player.hasquest(\"bres_q_ring\")) player.addquest(\"bres_q_ring\");\n"
         "player.removeitem(\"bres_ring\", 1);\n"
         "player.solvequest(\"bres_q_ring\");\n"
         "player.receivegold(100);\n"},
        {"base_crypt_lever",
         "// The lever in the tomb chamber raises the shrine's gate, and lets it down again.\n"
         "if (evtuse()) {\n"
         "    if (ison()) {\n"
         "        setoff();\n"
         "        base_crypt_gate.close();\n"
         "        message(\"The shrine's gate drops back into its groove.\");\n"
         "    } else {\n"
         "        seton();\n"
         "        base_crypt_gate.open();\n"
         "        message(\"Chains rattle in the wall; the shrine's gate rises.\");\n"
         "    }\n"
         "}\n"},
        {"base_talk_maren_cellar",
         "// Maren's line about the knocking hands the player her quest, once.\n"
         "if (!player.hasquest(\"base_q_cellar\")) player.addquest(\"base_q_cellar\");\n"},
        {"base_crypt_shrine",
         "// The shrine's bell quiets the crypt and ends Maren's quest, once, with gold and experience.\n"
         "if (evtuse()) {\n"
         "    if (getglobal(\"base_crypt_rested\") == 1) {\n"
         "        message(\"The shrine is silent. The keepers sleep.\");\n"
         "    } else if (player.hasquest(\"base_q_cellar\")) {\n"
         "        setglobal(\"base_crypt_rested\", 1);\n"
         "        message(\"You ring the old bell. Its note rolls through the crypt and the knocking "
         "stops.\");\n"
         "        player.solvequest(\"base_q_cellar\");\n"
         "        player.receivegold(150);\n"
         "        player.addxp(100);\n"
         "    } else message(\"An old bell hangs over the shrine. You have no cause to ring it.\");\n"
         "}\n"},
        {"base_talk_elder_errand",
         "// The elder hands over his letter with the errand, and another copy when it was lost.\n"
         "if (!player.hasquest(\"base_q_elder\")) {\n"
         "    player.addquest(\"base_q_elder\");\n"
         "    player.receiveitem(\"base_letter_elder\", 1);\n"
         "    message(\"Take this letter to Corwen, the smith on the town square, %PCName%. He is waiting "
         "for it.\");\n"
         "} else if (!player.hasitem(\"base_letter_elder\", 1)) {\n"
         "    player.receiveitem(\"base_letter_elder\", 1);\n"
         "    message(\"Here, I have written it out again.\");\n"
         "} else message(\"Corwen's forge is on the town square, down the road.\");\n"},
        {"base_talk_smith_letter",
         "// The smith takes the elder's letter and ends the errand, once, with a few coins.\n"
         "if (player.hasitem(\"base_letter_elder\", 1)) {\n"
         "    player.removeitem(\"base_letter_elder\", 1);\n"
         "    message(\"New hinges for his cottage door, before the frost. Bram shall have them hung "
         "within the week. Here, for your legs.\");\n"
         "    player.solvequest(\"base_q_elder\");\n"
         "    player.receivegold(50);\n"
         "} else message(\"A letter from the elder? You do not have it with you. Ask him for another.\");\n"},
        {"base_talk_tamsin_wolves",
         "// Tamsin's errand, taken when the player says yes to it, once.\n"
         "if (!player.hasquest(\"base_q_wolves\")) player.addquest(\"base_q_wolves\");\n"},
        {"base_talk_tamsin_denclear",
         "// The den is quiet: Tamsin ends her errand, once, with what she can spare. A player who cleared\n"
         "// it before she asked is thanked all the same: the errand is his and done at once.\n"
         "if (!player.isquestsolved(\"base_q_wolves\")) {\n"
         "    if (!player.hasquest(\"base_q_wolves\")) player.addquest(\"base_q_wolves\");\n"
         "    player.solvequest(\"base_q_wolves\");\n"
         "    player.receivegold(80);\n"
         "    player.addxp(60);\n"
         "}\n"},
        {"base_boatman",
         "// The boatman rows to the additional worlds that are open, for his fare. His list comes first;\n"
         "// the player's choice runs the script again with the list's answer.\n"
         "if (evtuse()) {\n"
         "    if (answer() == 0) {\n"
         "        createobjectlist(\"Where to?\");\n"
         "        addobjecttolist(\"exppack1\", \"exppack1\");\n"
         "        addobjecttolist(\"stay\", \"Stay in the vale\");\n"
         "        showobjectlist();\n"
         "    } else {\n"
         "        where = getobjectlistresult();\n"
         "        if (where == \"\") message(\"The boatman goes back to mending his net.\");\n"
         "        else if (where == \"stay\") message(\"The boatman goes back to mending his net.\");\n"
         "        else if (player.getgold() < 50) message(\"Fifty gold for the crossing, says the boatman. "
         "You do not have it.\");\n"
         "        else {\n"
         "            player.removegold(50);\n"
         "            player.movebyship(where, \"The boatman rows you out across the still water, to a "
         "shore beyond the vale.\");\n"
         "        }\n"
         "    }\n"
         "}\n"},
        {"bres_intro_arrival",
         "// The intro's last page: the cart comes over the last hill; the creation follows.\n"
         "message(\"The roofs of Vantrel Town show over the hedges. Tell us who you are.\");\n"},
    };
    return scripts;
}

// Each lookup assembles every script in the table, not just the one asked for. A caller that looks
// up several ids pays for the whole table each time.
std::vector<uint8_t> CompileWorldScript(const std::string& id) {
    // The range-for keeps the temporary vector alive for the whole loop. Moving the matching code
    // out of it is fine, because the vector is thrown away once the function returns.
    for (CompiledScript& script : CompileWorldScripts())
        if (script.id == id) return std::move(script.code);
    // An unknown id gives a message such as "no world script base_missing". Any assembly error
    // from the table is thrown before this line is reached.
    throw std::runtime_error("no world script " + id);
}

namespace {

std::vector<uint8_t> Compile(const std::string& name, const std::string& source) {
    scriptasm::Options options;
    options.lineRecords = true;
    // Only lineRecords is set; every other assembler option keeps the default that
    // scriptasm::Options gives it.
    scriptasm::Result result = scriptasm::Assemble(source, options);
    // The error reads "script " plus the name, then the assembler's own message. For example, a
    // broken lever script gives "script bres_lever_gate: " followed by that message.
    if (!result.ok) throw std::runtime_error("script " + name + ": " + result.error);
    // Moving the bytes out of the result avoids copying a buffer that is discarded anyway.
    return std::move(result.bytes);
}

}  // namespace

std::vector<CompiledScript> CompileWorldScripts() {
    std::vector<CompiledScript> compiled;
    // Scripts compile in table order. The first one that fails throws out of this loop, and
    // whatever was already compiled is discarded with the local vector.
    for (const WorldScript& script : WorldScripts()) compiled.push_back({script.id, Compile(script.id, script.source)});
    return compiled;
}

// Dialogue-line text has no id of its own, so errors read "script of a line: " followed by the
// assembler's message.
std::vector<uint8_t> CompileScriptText(const std::string& source) { return Compile("of a line", source); }

void WriteCondition(ByteWriter& out, const std::string& parameter, int16_t value, int8_t kind, uint8_t op,
                    uint8_t extra) {
    // The parameter's characters are written first and the following zero byte ends them. Both are
    // written before the value, so the value's position depends on the parameter's length.
    out.Text(parameter);
    out.U8(0);
    // Padding puts the 16-bit value on an even offset. Seen from an even record start, "bres_ring"
    // is nine characters plus the zero byte, which ends at 10, so no padding is added. A
    // two-character parameter ends at 3 and gets one pad byte, putting the value at 4.
    out.Align(2);
    out.I16(value);
    // The conversion to uint8_t keeps the kind's two's-complement bits, so a kind of -1 is stored
    // as 255.
    out.U8(static_cast<uint8_t>(kind));
    out.U8(op);
    // The extra operand defaults to 0 in the header. Including padding, the value, kind, operator
    // and extra always take five bytes after the parameter.
    out.U8(extra);
}

}  // namespace content
