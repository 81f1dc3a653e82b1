/*
 * Maps each FrameKind to its identifiers in versions 2, 3 and 4 and to a description, through one
 * constexpr table. frame_id and frame_description index the table directly by the enum's numeric
 * value, so the rows must follow the enum's order, one row per kind. An identifier made of dashes
 * marks a version that lacks the kind, and id_in_row turns it into an empty view.
 * describe_frame_id goes the other way with a linear scan and returns the description of the first
 * row whose identifier for the version matches.
 */
#include "tags/id3v2_frame_kinds.h"

#include <array>

namespace tags {
namespace {

// Each row holds one kind's identifier in each version's column, plus the kind's description
// shared by all versions.
struct FrameKindRow {
    std::string_view v2;
    std::string_view v3;
    std::string_view v4;
    std::string_view description;
};

// In the order of FrameKind; "---" and "----" mark a version without the kind.
constexpr std::array<FrameKindRow, frame_kind_count> rows{{
    {"XXX", "XXXX", "XXXX", "Unknown or experimental frame"},
    {"XMP", "XMP3", "XMP3", "Experimental frame"},
    {"TP1", "TPE1", "TPE1", "Lead artist(s)/Lead performer(s)/Soloist(s)/Performing group"},
    {"TT2", "TIT2", "TIT2", "Title/Songname/Content description"},
    {"TAL", "TALB", "TALB", "Album/Movie/Show title"},
    {"TYE", "TYER", "TDRC", "Year"},
    {"TCO", "TCON", "TCON", "Content type"},
    {"TRK", "TRCK", "TRCK", "Track number/Position in set"},
    {"TCM", "TCOM", "TCOM", "Composer"},
    {"TOA", "TOPE", "TOPE", "Original artist(s)/performer(s)"},
    {"TCR", "TCOP", "TCOP", "Copyright message"},
    {"TEN", "TENC", "TENC", "Encoded by"},
    {"TLA", "TLAN", "TLAN", "Language(s)"},
    {"TSS", "TSSE", "TSSE", "Software/Hardware and settings used for encoding"},
    {"TMT", "TMED", "TMED", "Media type"},
    {"TLE", "TLEN", "TLEN", "Length"},
    {"TPB", "TPUB", "TPUB", "Publisher"},
    {"TOF", "TOFN", "TOFN", "Original filename"},
    {"TOL", "TOLY", "TOLY", "Original lyricist(s)/text writer(s)"},
    {"TOR", "TORY", "TDOR", "Original release year"},
    {"TOT", "TOAL", "TOAL", "Original album/movie/show title"},
    {"TBP", "TBPM", "TBPM", "BPM (beats per minute)"},
    {"TDY", "TDLY", "TDLY", "Playlist delay"},
    {"TFT", "TFLT", "TFLT", "File type"},
    {"TKE", "TKEY", "TKEY", "Initial key"},
    {"TP2", "TPE2", "TPE2", "Band/orchestra/accompaniment"},
    {"TP3", "TPE3", "TPE3", "Conductor/performer refinement"},
    {"TP4", "TPE4", "TPE4", "Interpreted, remixed, or otherwise modified by"},
    {"TPA", "TPOS", "TPOS", "Part of a set"},
    {"TRC", "TSRC", "TSRC", "ISRC (international standard recording code)"},
    {"TT1", "TIT1", "TIT1", "Content group description"},
    {"TT3", "TIT3", "TIT3", "Subtitle/Description refinement"},
    {"TXT", "TEXT", "TEXT", "Lyricist/Text writer"},
    {"---", "TOWN", "TOWN", "File owner/licensee"},
    {"---", "TRSN", "TRSN", "Internet radio station name"},
    {"---", "TRSO", "TRSO", "Internet radio station owner"},
    {"---", "----", "TDEN", "Encoding time"},
    {"---", "----", "TDRC", "Recording time"},
    {"---", "----", "TDRL", "Release time"},
    {"---", "----", "TDTG", "Tagging time"},
    {"---", "----", "TMCL", "Musician credits list"},
    {"---", "----", "TMOO", "Mood"},
    {"---", "----", "TPRO", "Produced notice"},
    {"---", "----", "TSOA", "Album sort order"},
    {"---", "----", "TSOP", "Performer sort order"},
    {"---", "----", "TSOT", "Title sort order"},
    {"---", "----", "TSST", "Set subtitle"},
    {"TXX", "TXXX", "TXXX", "User defined text information frame"},
    {"WAF", "WOAF", "WOAF", "Official audio file webpage"},
    {"WAR", "WOAR", "WOAR", "Official artist/performer webpage"},
    {"WAS", "WOAS", "WOAS", "Official audio source webpage"},
    {"WCM", "WCOM", "WCOM", "Commercial information"},
    {"WCP", "WCOP", "WCOP", "Copyright/Legal information"},
    {"WPB", "WPUB", "WPUB", "Publishers official webpage"},
    {"---", "WORS", "WORS", "Official internet radio station homepage"},
    {"---", "WPAY", "WPAY", "Payment"},
    {"PIC", "APIC", "APIC", "Attached picture"},
    {"ULT", "USLT", "USLT", "Unsynchronised lyrics/text transcription"},
    {"COM", "COMM", "COMM", "Comments"},
    {"POP", "POPM", "POPM", "Popularimeter"},
    {"WXX", "WXXX", "WXXX", "User defined URL link frame"},
    {"BUF", "RBUF", "RBUF", "Recommended buffer size"},
    {"CNT", "PCNT", "PCNT", "Play counter"},
    {"CRA", "AENC", "AENC", "Audio encryption"},
    {"ETC", "ETCO", "ETCO", "Event timing codes"},
    {"EQU", "EQUA", "EQU2", "Equalisation"},
    {"GEO", "GEOB", "GEOB", "General encapsulated object"},
    {"LNK", "LINK", "LINK", "Linked information"},
    {"MCI", "MCDI", "MCDI", "Music CD identifier"},
    {"MLL", "MLLT", "MLLT", "MPEG location lookup table"},
    {"REV", "RVRB", "RVRB", "Reverb"},
    {"RVA", "RVAD", "RVA2", "Relative volume adjustment"},
    {"SLT", "SYLT", "SYLT", "Synchronised lyrics/text"},
    {"STC", "SYTC", "SYTC", "Synchronised tempo codes"},
    {"UFI", "UFID", "UFID", "Unique file identifier"},
    {"---", "COMR", "COMR", "Commercial frame"},
    {"---", "ENCR", "ENCR", "Encryption method registration"},
    {"---", "GRID", "GRID", "Group identification registration"},
    {"---", "OWNE", "OWNE", "Ownership frame"},
    {"---", "PRIV", "PRIV", "Private frame"},
    {"---", "POSS", "POSS", "Position synchronisation frame"},
    {"---", "USER", "USER", "Terms of use"},
    {"---", "----", "ASPI", "Audio seek point index"},
    {"---", "----", "SEEK", "Seek frame"},
    {"---", "----", "SIGN", "Signature frame"},
    {"IPL", "IPLS", "TIPL", "Involved people list"},
    {"CRM", "----", "----", "Encrypted meta frame"},
    {"TRD", "TRDA", "----", "Recording dates"},
    {"TDA", "TDAT", "----", "Date"},
    {"TIM", "TIME", "----", "Time"},
    {"TSI", "TSIZ", "----", "Size"},
}};

std::string_view id_in_row(const FrameKindRow& row, std::uint8_t version) {
    // Any version other than 2 or 3 reads the version 4 column; Year, for example, gives TYE, TYER
    // or TDRC. Every stored identifier is non-empty, so front() is always valid here.
    const std::string_view id = version == 2 ? row.v2 : version == 3 ? row.v3 : row.v4;
    return id.front() == '-' ? std::string_view() : id;
}

}  // namespace

std::string_view frame_id(FrameKind kind, std::uint8_t version) {
    // There is no range check, so `kind` must be a declared enumerator below frame_kind_count.
    return id_in_row(rows[static_cast<std::size_t>(kind)], version);
}

std::string_view frame_description(FrameKind kind) {
    // The description does not depend on the version, so a kind that exists only in some versions
    // still has one here.
    return rows[static_cast<std::size_t>(kind)].description;
}

std::string_view describe_frame_id(std::string_view id, std::uint8_t version) {
    // An empty id never matches, so the dashed columns that id_in_row blanks are never found.
    // Where two kinds share an identifier in a version, the earlier row wins: in version 4, TDRC
    // belongs to both Year and RecordingTime, so it is described as "Year". Likewise "XXXX" finds
    // the Unknown row first, not the Experimental one.
    for (const FrameKindRow& row : rows)
        if (!id.empty() && id_in_row(row, version) == id) return row.description;
    return {};
}

}  // namespace tags
