// Telling where and why a record chain breaks.
#include "texts/chain_words.h"

namespace duduziv::texts {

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

std::string record_label(std::int64_t record, const Words& words) {
    return record == 0 ? std::string("\"TES3\"")
                       : fill(words.tr("\"NPC_\" at offset {offset}"), {{"offset", record}});
}

std::string reason(const ChainBreak& broken, const Words& words) {
    switch (broken.kind) {
        case BreakKind::None:
            return words.tr("nothing");
        case BreakKind::Empty_File:
            return words.tr("the file is empty");
        case BreakKind::Short_Record_Header:
            return fill(words.tr("a record header needs 16 bytes, {left} are left before the "
                                 "end of the file"),
                        {{"left", broken.left}});
        case BreakKind::Record_Past_End:
            return fill(
                words.tr("the record {type} of {size} bytes runs past the end of the "
                         "file ({left} bytes are left)"),
                {{"type", shown(broken.type)}, {"size", broken.size}, {"left", broken.left}});
        case BreakKind::First_Not_Header:
            return fill(words.tr("the first record is {type}, not \"TES3\""),
                        {{"type", shown(broken.type)}});
        case BreakKind::Short_Subrecord_Header:
            return fill(words.tr("a subrecord header of the record {record} needs 8 bytes, "
                                 "{left} are left in it"),
                        {{"record", record_label(broken.record, words)}, {"left", broken.left}});
        case BreakKind::Subrecord_Past_End:
            return fill(words.tr("the subrecord {type} of {size} bytes runs past the end of the "
                                 "record {record} ({left} bytes are left in it)"),
                        {{"type", shown(broken.type)},
                         {"size", broken.size},
                         {"record", record_label(broken.record, words)},
                         {"left", broken.left}});
        case BreakKind::Game_Data_Size:
            return fill(words.tr("the subrecord \"GMDT\" holds {size} bytes, not {expected}"),
                        {{"size", broken.size}, {"expected", kGameDataSize}});
        case BreakKind::No_Game_Data:
            return words.tr("the record \"TES3\" has no \"GMDT\" subrecord");
        case BreakKind::No_Player:
            return words.tr("no \"NPC_\" record is named \"player\"");
        case BreakKind::Second_Player:
            return fill(words.tr("a second record is named \"player\" (the first is at offset "
                                 "{offset})"),
                        {{"offset", broken.record}});
        case BreakKind::Player_Without_Fnam:
            return words.tr("the player's record has no \"FNAM\" subrecord");
        case BreakKind::Second_Fnam:
            return words.tr("the player's record holds a second \"FNAM\"");
    }
    return words.tr("nothing");
}

}  // namespace

std::string describe_break(const ChainBreak& broken, const Words& words) {
    return fill(words.tr("breaks at offset {offset}: {reason}"),
                {{"offset", broken.offset}, {"reason", reason(broken, words)}});
}

std::string describe_chain(const RecordChain& chain) {
    const Words english(Language::English);
    return chain.chains ? "chain" : describe_break(chain.broken, english);
}

}  // namespace duduziv::texts
