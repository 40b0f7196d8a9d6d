// Checks of the shipped data/Instr_Set.txt: it loads cleanly, lists the instructions the
// assembler promises, every entry encodes to a whole instruction, and no two entries claim
// the same encoding.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assembler/translation/encode.h"
#include "assembler/translation/instruction_set.h"
#include "common/textfile.h"
#include "test_helpers.h"

namespace {

using translation::InstructionEntry;
using translation::InstructionSetTable;

// Returns false only when the file cannot be read, and has then already recorded the failure.
// Complaints of the loader about single lines do not change the result; they go to messages for
// the caller to judge.
bool LoadShipped(InstructionSetTable& table, std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    std::string error;
    if (!common::ReadTextLines(std::string(SOURCE_DIR) + "/data/Instr_Set.txt", lines, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    translation::LoadInstructionSet(table, lines, messages);
    return true;
}

// Which bits of a word an entry fixes ("0", "1") or leaves to its operands ("-"), and the
// values some groups of operand bits must not take (a register x0, an immediate of 0).
struct Shape {
    // The most significant bit comes first, so index 0 is bit 15 or bit 31 of the instruction.
    std::string bits;
    // Each pair lists indexes into bits and the text that must not appear there, read in the
    // listed order. The indexes need not be adjacent, which an immediate split around a register
    // relies on.
    std::vector<std::pair<std::vector<std::size_t>, std::string>> forbidden;
    // Once set it stays set. Building goes on regardless, so the test can name the faulty entry
    // instead of stopping inside the builder.
    bool malformed = false;

    // Appends even a character that is not a bit, so the length of the shape still reflects the
    // text of the field.
    void Fixed(const std::string& text) {
        for (char c : text) {
            if (c != '0' && c != '1') malformed = true;
            bits += c;
        }
    }
    // Returns where the new bits landed, so that the caller can pass the positions on to Forbid.
    std::vector<std::size_t> Free(std::size_t count) {
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < count; ++i) {
            positions.push_back(bits.size());
            bits += '-';
        }
        return positions;
    }
    // The value needs one character per position; with another length it could never equal the
    // text Overlap collects, and the rule would have no effect.
    void Forbid(const std::vector<std::size_t>& positions, const std::string& value) {
        forbidden.push_back({positions, value});
    }
    // Handles the register markers of the compressed formats. "z" is the three-bit field that
    // reaches x8 to x15 only; the other forms take five bits. An unknown marker adds no bits, so
    // the shape also comes out too short.
    void Register(const std::string& marker) {
        if (marker == "x") {
            Free(5);
        } else if (marker == "x!=0") {
            Forbid(Free(5), "00000");
        } else if (marker == "x=0") {
            Fixed("00000");
        } else if (marker == "z") {
            Free(3);
        } else {
            malformed = true;
        }
    }
    // For the 32-bit formats: "x" and "c2" stand for five operand bits, anything else is taken as
    // literal bits. An empty field therefore adds nothing.
    void BaseField(const std::string& field) {
        if (field == "x" || field == "c2") {
            Free(5);
        } else {
            Fixed(field);
        }
    }
};

// Builds the shape from the top bit down, so the order of the calls is the order of the bits in
// the instruction. C.MV with "1000", "x!=0", "x!=0" and "10" gives 4 + 5 + 5 + 2 = 16 bits, with
// 00000 forbidden in both registers.
Shape ShapeOf(const InstructionEntry& e) {
    Shape s;
    const std::string& f = e.format;
    auto immediateSplit = [&](const std::string& reg, bool upper) {
        // f3 | imm[5] | register | imm[4:0] | op, the immediate checked by field 8's marker
        s.Fixed(e.layout1);
        std::vector<std::size_t> imm;
        // The marker "c2=0" fixes all six immediate bits to 0, the one above the register as well
        // as the five below it.
        const bool zero = e.layout5 == "c2=0";
        if (zero) {
            s.Fixed("0");
        } else {
            imm = s.Free(1);
        }
        // The two upper-immediate instructions share their fixed bits and are told apart by the
        // register: C.ADDI16SP has x2 there, and C.LUI excludes x2 as well as x0. Without both
        // rules NoTwoEntriesShareAnEncoding would report them as a clash.
        if (upper && e.mnemonic == "C.ADDI16SP") {
            s.Fixed("00010");
        } else if (upper) {
            const std::vector<std::size_t> rd = s.Free(5);
            s.Forbid(rd, "00000");
            s.Forbid(rd, "00010");
        } else {
            s.Register(reg);
        }
        if (zero) {
            s.Fixed("00000");
        } else {
            const std::vector<std::size_t> low = s.Free(5);
            // Joins the high bit with the low five so that zero is excluded for the whole
            // immediate. 100000 (32 before sign extension) stays allowed although its low five
            // bits are all 0.
            imm.insert(imm.end(), low.begin(), low.end());
            if (e.layout5 == "c2!=0") s.Forbid(imm, "000000");
        }
        s.Fixed(e.layout6);
    };
    // Tested by mnemonic before the format, since their register rule does not come from a marker.
    // The empty first argument is not read when upper is true.
    if (e.mnemonic == "C.LUI" || e.mnemonic == "C.ADDI16SP") {
        immediateSplit("", true);
    } else if (f == "R") {
        for (const std::string* field :
             {&e.layout1, &e.layout2, &e.layout3, &e.layout4, &e.layout5, &e.layout6}) {
            s.BaseField(*field);
        }
    } else if (f == "I") {
        // Four letters also cover SLLIW, SRLIW and SRAIW. In these shifts the top of the immediate
        // field is fixed and belongs to the encoding.
        const std::string head = e.mnemonic.substr(0, 4);
        if (head == "SLLI" || head == "SRLI" || head == "SRAI") {
            s.Fixed(e.layout1);
            // Whatever layout1 leaves of the 12 bits is the shift amount: six fixed bits leave 6,
            // seven leave 5. SRLI and SRAI can only be told apart because layout1 is fixed here.
            s.Free(12 - e.layout1.size());
        } else {
            s.Free(12);
        }
        for (const std::string* field : {&e.layout3, &e.layout4, &e.layout5, &e.layout6}) {
            s.BaseField(*field);
        }
    } else if (f == "S" || f == "B") {
        // The upper seven immediate bits have no field text to read, so they are added by count;
        // the lower five come from the "c2" in field 8. Together that is 7 + 5 + 5 + 3 + 5 + 7 =
        // 32.
        s.Free(7);
        for (const std::string* field :
             {&e.layout2, &e.layout3, &e.layout4, &e.layout5, &e.layout6}) {
            s.BaseField(*field);
        }
    } else if (f == "U" || f == "J") {
        // Twenty immediate bits and the five of rd, all free, above the seven-bit opcode.
        s.Free(25);
        s.Fixed(e.layout6);
    } else if (f == "NO") {
        // Here layout1 carries the whole instruction, so layout6 must not be appended as well.
        s.Fixed(e.layout1);
    } else if (f.compare(0, 2, "CR") == 0) {
        s.Fixed(e.layout1);
        s.Register(e.layout4);
        s.Register(e.layout5);
        s.Fixed(e.layout6);
    } else if (f == "CI") {
        immediateSplit(e.layout4, false);
    } else if (f == "CI'") {
        // Same split as CI, but no value of the immediate is excluded.
        s.Fixed(e.layout1);
        s.Free(1);
        s.Register(e.layout3);
        s.Free(5);
        s.Fixed(e.layout6);
    } else if (f == "CSS") {
        s.Fixed(e.layout1);
        s.Free(6);
        s.Register(e.layout3);
        s.Fixed(e.layout6);
    } else if (f == "CIW") {
        s.Fixed(e.layout1);
        // Zero is excluded for the eight immediate bits; the RISC-V standard reserves it, and it
        // is what keeps the all-zero halfword from being a valid C.ADDI4SPN.
        s.Forbid(s.Free(8), "00000000");
        s.Free(3);
        s.Fixed(e.layout6);
    } else if (f == "CL" || f == "CS") {
        s.Fixed(e.layout1);
        // The immediate parts and both three-bit registers are free, so they are added as one run:
        // 3 + 11 + 2 = 16.
        s.Free(11);
        s.Fixed(e.layout6);
    } else if (f == "CA") {
        s.Fixed(e.layout1);
        s.Register(e.layout3);
        s.Fixed(e.layout4);
        s.Register(e.layout5);
        s.Fixed(e.layout6);
    } else if (f == "CB") {
        s.Fixed(e.layout1);
        s.Free(3);
        s.Register(e.layout4);
        s.Free(5);
        s.Fixed(e.layout6);
    } else if (f == "CB'") {
        // The two fixed bits of layout3 lie between the high immediate bit and the register: 3 + 1
        // + 2 + 3 + 5 + 2 = 16.
        s.Fixed(e.layout1);
        s.Free(1);
        s.Fixed(e.layout3);
        s.Register(e.layout4);
        s.Free(5);
        s.Fixed(e.layout6);
    } else if (f == "CJ") {
        s.Fixed(e.layout1);
        s.Free(11);
        s.Fixed(e.layout6);
    } else {
        s.malformed = true;
    }
    return s;
}

// True when some word matches both shapes.
bool Overlap(const Shape& a, const Shape& b) {
    // A 16-bit and a 32-bit instruction cannot be confused, since their two lowest bits differ, so
    // shapes of unequal length need no further comparison.
    if (a.bits.size() != b.bits.size()) return false;
    std::string merged = a.bits;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        // Two fixed bits that differ settle the matter. Otherwise merged takes the fixed bit of
        // either side and keeps '-' only where both leave the choice open.
        if (a.bits[i] != '-' && b.bits[i] != '-' && a.bits[i] != b.bits[i]) return false;
        if (merged[i] == '-') merged[i] = b.bits[i];
    }
    for (const Shape* s : {&a, &b}) {
        for (const auto& [positions, value] : s->forbidden) {
            std::string taken;
            for (std::size_t p : positions) taken += merged[p];
            // A rule excludes the pair only when the merged bits are all fixed to the forbidden
            // value. If a '-' remains, the texts differ, and some other value can still be chosen
            // for that bit.
            if (taken == value) return false;
        }
    }
    return true;
}

// Tests the checker itself, so that an empty overlap list for the shipped file means something.
// ADDZ is ADDI with an immediate of 0 and must clash. C.MV and C.JR stay apart only through the
// 00000 that C.JR fixes and C.MV forbids; with "x" in its place they clash.
TEST(OverlapCheck, FindsSharedEncodingsAndHonoursExcludedValues) {
    using translation_test::EntryFromLine;
    const Shape add = ShapeOf(EntryFromLine("A # ADD # R # 0000000 # x # x # 000 # x # 0110011"));
    const Shape addi = ShapeOf(EntryFromLine("A # ADDI # I # # # x # 000 # x # 0010011"));
    // This line has one field fewer, so the opcode lands in layout5 and layout6 stays empty.
    // BaseField accepts both, and the shape is still 12 + 5 + 3 + 5 + 7 = 32 bits.
    const Shape addZero =
        ShapeOf(EntryFromLine("A # ADDZ # R # 000000000000 # x # 000 # x # 0010011"));
    const Shape sub = ShapeOf(EntryFromLine("A # SUB # R # 0100000 # x # x # 000 # x # 0110011"));
    const Shape mv = ShapeOf(EntryFromLine("A # C.MV # CR # 1000 # # # x!=0 # x!=0 # 10"));
    const Shape jr = ShapeOf(EntryFromLine("A # C.JR # CR # 1000 # # # x!=0 # x=0 # 10"));
    const Shape jrAny = ShapeOf(EntryFromLine("A # C.JR # CR # 1000 # # # x # x # 10"));
    EXPECT_TRUE(Overlap(addi, addZero));
    EXPECT_FALSE(Overlap(add, sub));
    EXPECT_FALSE(Overlap(mv, jr));
    EXPECT_TRUE(Overlap(mv, jrAny));
}

// The order does not matter, but a name must appear once only, because the number of names is
// compared with the number of entries. A new line in Instr_Set.txt needs a name here.
const char* const kPromised[] = {
    "LUI",    "AUIPC",  "JAL",    "JALR",     "BEQ",        "BNE",    "BLT",        "BGE",
    "BLTU",   "BGEU",   "LB",     "LH",       "LW",         "LBU",    "LHU",        "SB",
    "SH",     "SW",     "ADDI",   "SLTI",     "SLTIU",      "XORI",   "ORI",        "ANDI",
    "SLLI",   "SRLI",   "SRAI",   "ADD",      "SUB",        "SLL",    "SLT",        "SLTU",
    "XOR",    "SRL",    "SRA",    "OR",       "AND",        "FENCE",  "ECALL",      "EBREAK",
    "LWU",    "LD",     "SD",     "ADDIW",    "SLLIW",      "SRLIW",  "SRAIW",      "ADDW",
    "SUBW",   "SLLW",   "SRLW",   "SRAW",     "C.ADDI4SPN", "C.LW",   "C.LD",       "C.SW",
    "C.SD",   "C.NOP",  "C.ADDI", "C.JAL",    "C.ADDIW",    "C.LI",   "C.ADDI16SP", "C.LUI",
    "C.SRLI", "C.SRAI", "C.ANDI", "C.SUB",    "C.XOR",      "C.OR",   "C.AND",      "C.SUBW",
    "C.ADDW", "C.J",    "C.BEQZ", "C.BNEZ",   "C.SLLI",     "C.LWSP", "C.LDSP",     "C.SWSP",
    "C.SDSP", "C.JR",   "C.MV",   "C.EBREAK", "C.JALR",     "C.ADD",  "MUL",        "MULH",
    "MULHSU", "MULHU",  "DIV",    "DIVU",     "REM",        "REMU",   "MULW",       "DIVW",
    "DIVUW",  "REMW",   "REMUW",
};

// Derives the expected subset and length from the mnemonic alone, so a wrong field in the data
// file shows up against an independent source.
TEST(ShippedInstructionSet, LoadsCleanlyAndListsEveryInstruction) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    ASSERT_TRUE(LoadShipped(table, messages));
    EXPECT_TRUE(messages.empty());
    for (const char* mnemonic : kPromised) {
        const int n = translation::FindInstruction(table, mnemonic);
        EXPECT_NE(n, 0) << mnemonic;
        // Number 0 would read an empty entry and add misleading failures to the one just reported.
        if (n == 0) continue;
        const InstructionEntry& e = translation::Entry(table, n);
        const bool compressed = e.mnemonic.compare(0, 2, "C.") == 0;
        const bool base64 =
            std::set<std::string>{"LWU",   "LD",   "SD",   "ADDIW", "SLLIW", "SRLIW",
                                  "SRAIW", "ADDW", "SUBW", "SLLW",  "SRLW",  "SRAW"}
                .count(e.mnemonic) != 0;
        const bool multiply =
            std::set<std::string>{"MUL", "MULH", "MULHSU", "MULHU", "DIV", "DIVU", "REM", "REMU"}
                .count(e.mnemonic) != 0;
        const bool multiply64 =
            std::set<std::string>{"MULW", "DIVW", "DIVUW", "REMW", "REMUW"}.count(e.mnemonic) != 0;
        // Subsets are compared here for the 32-bit instructions only; NoTwoEntriesShareAnEncoding
        // checks those of C.JAL and C.ADDIW.
        if (multiply || multiply64) {
            EXPECT_EQ(e.subset, multiply64 ? "RV64M" : "RV32M") << mnemonic;
        } else if (!compressed) {
            EXPECT_EQ(e.subset, base64 ? "RV64I" : "RV32I") << mnemonic;
        }
        EXPECT_EQ(translation::EntryByteLength(table, n), compressed ? 2 : 4) << mnemonic;
        EXPECT_FALSE(e.comment.empty()) << mnemonic;
    }
    // Every line is an instruction, and none is listed twice.
    std::set<std::string> seen;
    for (int n = 1; n <= table.count; ++n) {
        const std::string& mnemonic = translation::Entry(table, n).mnemonic;
        EXPECT_FALSE(mnemonic.empty()) << "line " << n;
        EXPECT_TRUE(seen.insert(mnemonic).second) << mnemonic;
    }
    // Every promised name was looked up and no entry repeats, so equal counts mean that the file
    // holds no instruction beyond the list.
    EXPECT_EQ(table.count, static_cast<int>(std::size(kPromised)));
}

// Compares two independent readings of an entry: the shape built here and the bits from
// EncodeInstruction. Only the fixed bits are compared; the operand bits are left to other tests.
TEST(ShippedInstructionSet, EveryEntryEncodesToAWholeInstructionOfItsShape) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    ASSERT_TRUE(LoadShipped(table, messages));
    // Registers x8 to x15 suit every register rule but that of C.ADDI16SP (x2 only); the
    // fixed bits do not depend on the scale.
    for (int n = 1; n <= table.count; ++n) {
        const InstructionEntry& e = translation::Entry(table, n);
        const Shape shape = ShapeOf(e);
        EXPECT_FALSE(shape.malformed) << e.mnemonic;
        const int rd = e.mnemonic == "C.ADDI16SP" ? 2 : 9;
        const std::string bits =
            translation::EncodeInstruction(e, translation_test::Ops(rd, 8, 16, 16));
        EXPECT_EQ(bits.size(),
                  8u * static_cast<std::size_t>(translation::EntryByteLength(table, n)))
            << e.mnemonic << ": " << bits;
        EXPECT_EQ(shape.bits.size(), bits.size()) << e.mnemonic;
        // Bounded by both lengths, because the size checks above do not stop the test and either
        // string may be the shorter one.
        for (std::size_t i = 0; i < bits.size() && i < shape.bits.size(); ++i) {
            if (shape.bits[i] != '-') {
                EXPECT_EQ(bits[i], shape.bits[i]) << e.mnemonic << " bit " << i;
            }
        }
    }
}

// Compares each pair once, with the earlier entry first. The expected pair therefore also depends
// on C.JAL standing before C.ADDIW in the file.
TEST(ShippedInstructionSet, NoTwoEntriesShareAnEncoding) {
    InstructionSetTable table;
    std::vector<std::string> messages;
    ASSERT_TRUE(LoadShipped(table, messages));
    std::set<std::pair<std::string, std::string>> overlaps;
    for (int a = 1; a <= table.count; ++a) {
        for (int b = a + 1; b <= table.count; ++b) {
            const InstructionEntry& ea = translation::Entry(table, a);
            const InstructionEntry& eb = translation::Entry(table, b);
            if (Overlap(ShapeOf(ea), ShapeOf(eb))) overlaps.insert({ea.mnemonic, eb.mnemonic});
        }
    }
    // The one shared encoding is the standard's: C.JAL exists only in 32-bit programs (RV32C),
    // C.ADDIW only in 64-bit ones (RV64C).
    const std::set<std::pair<std::string, std::string>> expected = {{"C.JAL", "C.ADDIW"}};
    // Comparing whole sets fails on a new clash and also when the known one disappears, for
    // example through a changed bit in either entry.
    EXPECT_EQ(overlaps, expected);
    EXPECT_EQ(translation::Entry(table, translation::FindInstruction(table, "C.JAL")).subset,
              "RV32C");
    EXPECT_EQ(translation::Entry(table, translation::FindInstruction(table, "C.ADDIW")).subset,
              "RV64C");
}

}  // namespace
