/*
 * Runs ParseDecimalInteger over a table of texts, each paired with the number it must give, or
 * with nullopt where the whole text must be refused.
 */
#include "view/DecimalInteger.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

TEST(ParseDecimalInteger, TakesOneIntegerWithSpacesAndTabsAround) {
    // 2147483647 is the largest value taken; 2147483648, one more, must give nullopt and not wrap
    // to a negative number.
    const std::pair<std::string_view, std::optional<std::int32_t>> cases[] = {
        {"1950", 1950},
        {" \t2050\t ", 2050},
        {"-50", -50},
        {"+7", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"2147483648", std::nullopt},
        {"12 3", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseDecimalInteger(text), expected) << '"' << text << '"';
    }
}
