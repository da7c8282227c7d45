// Telling where and why a record chain breaks, in English.
#include "app/cli/chain_words.h"

namespace duduziv::cli {

namespace {

// A type as the message shows it: printable bytes as they are, others as \xNN.
std::string shown(std::string_view type) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : type) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out + "\"";
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string record_label(std::int64_t record) {
    return record == 0 ? "\"TES3\"" : "\"NPC_\" at offset " + number(record);
}

std::string reason(const ChainBreak& broken) {
    switch (broken.kind) {
        case BreakKind::None:
            return "nothing";
        case BreakKind::Empty_File:
            return "the file is empty";
        case BreakKind::Short_Record_Header:
            return "a record header needs 16 bytes, " + number(broken.left) +
                   " are left before the end of the file";
        case BreakKind::Record_Past_End:
            return "the record " + shown(broken.type) + " of " + number(broken.size) +
                   " bytes runs past the end of the file (" + number(broken.left) +
                   " bytes are left)";
        case BreakKind::First_Not_Header:
            return "the first record is " + shown(broken.type) + ", not \"TES3\"";
        case BreakKind::Short_Subrecord_Header:
            return "a subrecord header of the record " + record_label(broken.record) +
                   " needs 8 bytes, " + number(broken.left) + " are left in it";
        case BreakKind::Subrecord_Past_End:
            return "the subrecord " + shown(broken.type) + " of " + number(broken.size) +
                   " bytes runs past the end of the record " + record_label(broken.record) + " (" +
                   number(broken.left) + " bytes are left in it)";
        case BreakKind::Game_Data_Size:
            return "the subrecord \"GMDT\" holds " + number(broken.size) + " bytes, not " +
                   number(kGameDataSize);
        case BreakKind::No_Game_Data:
            return "the record \"TES3\" has no \"GMDT\" subrecord";
        case BreakKind::No_Player:
            return "no \"NPC_\" record is named \"player\"";
        case BreakKind::Second_Player:
            return "a second record is named \"player\" (the first is at offset " +
                   number(broken.record) + ")";
        case BreakKind::Player_Without_Fnam:
            return "the player's record has no \"FNAM\" subrecord";
        case BreakKind::Second_Fnam:
            return "the player's record holds a second \"FNAM\"";
    }
    return "nothing";
}

}  // namespace

std::string describe_break(const ChainBreak& broken) {
    return "breaks at offset " + number(broken.offset) + ": " + reason(broken);
}

std::string describe_chain(const RecordChain& chain) {
    return chain.chains ? "chain" : describe_break(chain.broken);
}

}  // namespace duduziv::cli
