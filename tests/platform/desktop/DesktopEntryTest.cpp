/*
 * Checks the text side of a desktop registration: quoting a program path for an Exec line, and
 * adding an application to a mimeapps.list text and taking it out again. The second table is
 * mostly about reversibility: the text after registering must carry enough of the old layout, such
 * as line ends and a missing final newline, for removal to restore it without any other record.
 * Each row gives exact strings, so a single changed byte fails.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/MimeAppsList.h"

namespace {

// One path and its escaped form. Both are C++ literals, so every backslash in the file appears
// doubled in the table.
struct ExecCase {
    std::string argument;
    std::string written;  // as it stands in the desktop file
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const ExecCase& c, std::ostream* out) {
    *out << c.argument;
}

class ExecArgumentTable : public ::testing::TestWithParam<ExecCase> {};

// Quotes come only when a character calls for them: a percent sign is doubled but leaves the path
// bare, while a blank, an apostrophe or a lone carriage return brings quotes.
TEST_P(ExecArgumentTable, QuotesOnlyWhereTheDesktopEntryRulesRequire) {
    EXPECT_EQ(platform::ExecArgument(GetParam().argument), GetParam().written);
}

// A quote, dollar, backquote or backslash is escaped twice, once for the quoted argument and once
// for the file's string value, so a dollar stands behind two backslashes and one backslash turns
// into four. Control characters are escaped for the file only: a tab becomes one backslash and a
// t.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecArgumentTable,
    ::testing::Values(ExecCase{"/usr/bin/tessaron", "/usr/bin/tessaron"},
                      ExecCase{"/opt/My Programs/tessaron", "\"/opt/My Programs/tessaron\""},
                      ExecCase{"/opt/100%/tessaron", "/opt/100%%/tessaron"},
                      ExecCase{"/opt/a\"b$c`d/t", "\"/opt/a\\\\\"b\\\\$c\\\\`d/t\""},
                      ExecCase{"/opt/back\\slash/t", "\"/opt/back\\\\\\\\slash/t\""},
                      ExecCase{"/opt/it's/t", "\"/opt/it's/t\""},
                      // A line feed, tab or carriage return would end or break the line.
                      ExecCase{"/opt/a\nb\tc\rd/t", "\"/opt/a\\nb\\tc\\rd/t\""},
                      ExecCase{"/opt/a\rb", "\"/opt/a\\rb\""}));

// A macro rather than a constant, because adjacent string literals join at compile time. It leaves
// out the line end, so that each row can add LF, CRLF, a lone carriage return or nothing.
#define OURS "application/x-tessaron=com.orvanta.Tessaron.desktop;"

// One round trip. For rows where registering adds our line, the last text equals the first; it
// differs where our id was there beforehand, since removal cannot tell who wrote it and takes it
// out as well.
struct MimeAppsCase {
    const char* what;
    std::string before;
    // Equal to the input whenever the type already has a line among the defaults, even one with an
    // empty value. Otherwise our line goes directly under the header of a group that has lines, or
    // into a new group at the end of the text.
    std::string afterRegister;
    // A group that held nothing but our line goes with its header, so "no file" ends as an empty
    // text. An empty group that was there before survives, because ours was added as a second
    // group behind it. In "ours among the associations" the id also leaves the Added Associations
    // group, whose header stays.
    std::string afterUnregister;
};

void PrintTo(const MimeAppsCase& c, std::ostream* out) {
    *out << c.what;
}

class MimeAppsTable : public ::testing::TestWithParam<MimeAppsCase> {};

// The type must match as a whole key, so application/x-tessaron2 is no choice for ours. Blanks
// around the equals sign or after a group header do not hide an existing choice.
TEST_P(MimeAppsTable, BecomesTheDefaultOnlyWhereNoneIsNamedAndLeavesOthersByteForByte) {
    const MimeAppsCase& c = GetParam();
    const std::string type = "application/x-tessaron";
    const std::string id = "com.orvanta.Tessaron.desktop";
    // Added lines copy the first line end of the text: CRLF if the first line has it, even when
    // the last line ends in LF. An unfinished last line is closed first and ours is left
    // unfinished instead. So "vi.desktop;" without a newline gains a newline, the header and our
    // line with no newline after it; a lone carriage return at the end likewise moves behind our
    // line.
    const std::string registered = platform::WithDefaultApplication(c.before, type, id);
    EXPECT_EQ(registered, c.afterRegister);
    // Works on the registered text alone, with no memory of the input. In the row with another
    // application beside ours, only our id and its semicolon go, and the blanks around the equals
    // sign and the CRLF stay.
    EXPECT_EQ(platform::WithoutApplication(registered, type, id), c.afterUnregister);
}

// What start-up adds, /Unregister takes away again, to the last byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsTable,
    ::testing::Values(
        MimeAppsCase{"no file", "", "[Default Applications]\n" OURS "\n", ""},
        MimeAppsCase{"a group of defaults for other types",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"
                     "[Default Applications]\ntext/plain=vi.desktop;\n",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"
                     "[Default Applications]\n" OURS "\ntext/plain=vi.desktop;\n",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"
                     "[Default Applications]\ntext/plain=vi.desktop;\n"},
        MimeAppsCase{"no group of defaults", "[Added Associations]\ntext/plain=vi.desktop;\n",
                     "[Added Associations]\ntext/plain=vi.desktop;\n[Default Applications]\n" OURS
                     "\n",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"},
        MimeAppsCase{"no final newline", "[Added Associations]\ntext/plain=vi.desktop;",
                     "[Added Associations]\ntext/plain=vi.desktop;\n[Default Applications]\n" OURS,
                     "[Added Associations]\ntext/plain=vi.desktop;"},
        MimeAppsCase{"no final newline among the defaults",
                     "[Default Applications]\ntext/plain=vi.desktop;",
                     "[Default Applications]\n" OURS "\ntext/plain=vi.desktop;",
                     "[Default Applications]\ntext/plain=vi.desktop;"},
        MimeAppsCase{"CRLF line ends", "[Added Associations]\r\ntext/plain=vi.desktop;\r\n",
                     "[Added Associations]\r\ntext/plain=vi.desktop;\r\n"
                     "[Default Applications]\r\n" OURS "\r\n",
                     "[Added Associations]\r\ntext/plain=vi.desktop;\r\n"},
        MimeAppsCase{"another default",
                     "[Default Applications]\napplication/x-tessaron = other.desktop\n",
                     "[Default Applications]\napplication/x-tessaron = other.desktop\n",
                     "[Default Applications]\napplication/x-tessaron = other.desktop\n"},
        MimeAppsCase{"another default, CRLF line ends",
                     "[Default Applications]\r\napplication/x-tessaron=other.desktop;\r\n",
                     "[Default Applications]\r\napplication/x-tessaron=other.desktop;\r\n",
                     "[Default Applications]\r\napplication/x-tessaron=other.desktop;\r\n"},
        MimeAppsCase{"another default under a header with trailing blanks",
                     "[Default Applications] \t\napplication/x-tessaron=other.desktop;\n",
                     "[Default Applications] \t\napplication/x-tessaron=other.desktop;\n",
                     "[Default Applications] \t\napplication/x-tessaron=other.desktop;\n"},
        MimeAppsCase{"an empty default", "[Default Applications]\napplication/x-tessaron=\n",
                     "[Default Applications]\napplication/x-tessaron=\n",
                     "[Default Applications]\napplication/x-tessaron=\n"},
        MimeAppsCase{"already ours, beside another",
                     "[Default Applications]\r\n"
                     "application/x-tessaron = com.orvanta.Tessaron.desktop;other.desktop;\r\n",
                     "[Default Applications]\r\n"
                     "application/x-tessaron = com.orvanta.Tessaron.desktop;other.desktop;\r\n",
                     "[Default Applications]\r\napplication/x-tessaron = other.desktop;\r\n"},
        MimeAppsCase{"ours among the associations",
                     "[Added Associations]\napplication/x-tessaron=com.orvanta.Tessaron.desktop;\n"
                     "[Default Applications]\n" OURS "\n",
                     "[Added Associations]\napplication/x-tessaron=com.orvanta.Tessaron.desktop;\n"
                     "[Default Applications]\n" OURS "\n",
                     "[Added Associations]\n"},
        // A group of defaults with no line is the user's: ours comes as a group of its own.
        MimeAppsCase{"an empty group of defaults", "[Default Applications]\n",
                     "[Default Applications]\n[Default Applications]\n" OURS "\n",
                     "[Default Applications]\n"},
        MimeAppsCase{"an empty group of defaults before a group with lines",
                     "[Default Applications]\n[Added Associations]\r\ntext/plain=vi.desktop;\r\n",
                     "[Default Applications]\n[Added Associations]\r\ntext/plain=vi.desktop;\r\n"
                     "[Default Applications]\n" OURS "\n",
                     "[Default Applications]\n[Added Associations]\r\ntext/plain=vi.desktop;\r\n"},
        MimeAppsCase{"an empty group of defaults last, its line end unlike the first",
                     "[Added Associations]\r\ntext/plain=vi.desktop;\r\n[Default Applications]\n",
                     "[Added Associations]\r\ntext/plain=vi.desktop;\r\n[Default Applications]\n"
                     "[Default Applications]\r\n" OURS "\r\n",
                     "[Added Associations]\r\ntext/plain=vi.desktop;\r\n[Default Applications]\n"},
        MimeAppsCase{"a last line ending in a carriage return alone",
                     "[Added Associations]\ntext/plain=vi.desktop;\r",
                     "[Added Associations]\ntext/plain=vi.desktop;\n[Default Applications]\n" OURS
                     "\r",
                     "[Added Associations]\ntext/plain=vi.desktop;\r"},
        MimeAppsCase{"carriage returns alone", "\r\r", "\r\r\n[Default Applications]\r\n" OURS "\r",
                     "\r\r"},
        MimeAppsCase{"a similar type",
                     "[Default Applications]\napplication/x-tessaron2=x.desktop\n",
                     "[Default Applications]\n" OURS "\napplication/x-tessaron2=x.desktop\n",
                     "[Default Applications]\napplication/x-tessaron2=x.desktop\n"}));

}  // namespace
