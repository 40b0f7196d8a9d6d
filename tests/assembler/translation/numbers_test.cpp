/*
 * Pins which strings count as decimal or hexadecimal numbers and how source text is put into upper
 * case, calling the helpers directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "assembler/translation/common.h"

namespace translation {
namespace {

TEST(NumberSyntax, IsDecimal) {
    struct Case {
        std::string text;
        bool allowMinus;
        bool expected;
    };
    // A minus passes only if allowed, once and with a digit after it; plus signs and blanks are
    // refused.
    const Case cases[] = {
        {"0", false, true},    {"007", false, true}, {"123", true, true}, {"-5", true, true},
        {"-5", false, false},  {"-", true, false},   {"", true, false},   {"--5", true, false},
        {"5-", true, false},   {"12Z", true, false}, {" 1", true, false}, {"+1", true, false},
        {"0X10", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDecimal(c.text, c.allowMinus), c.expected)
            << "\"" << c.text << "\" allowMinus=" << c.allowMinus;
    }
}

TEST(NumberSyntax, IsHexDigits) {
    struct Case {
        std::string text;
        bool expected;
    };
    // The prefix must be an upper-case 0X with digits after it, while the digits themselves may be
    // lower case.
    const Case cases[] = {
        {"0X1F", true},  {"0Xabc", true},  {"FF", true},  {"0X", false},   {"", false},
        {"0X1G", false}, {"0X0X1", false}, {"-1", false}, {"0x1F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHexDigits(c.text), c.expected) << c.text;
}

TEST(NumberSyntax, UpperCaseTouchesOnlyLatinLetters) {
    EXPECT_EQ(UpperCase("li t0, 5000h # мой Счёт"), "LI T0, 5000H # мой Счёт");
}

}  // namespace
}  // namespace translation
