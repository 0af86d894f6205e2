/*
 * Checks two text transformations behind a desktop registration: how a program path is written as
 * an Exec argument, and how a mimeapps.list text changes when an application is registered for a
 * type and removed again. Both work on strings alone, so each table row is an input with its exact
 * expected output, and no file is touched.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/DesktopEntry.h"
#include "platform/core/MimeAppsList.h"

namespace {

struct ExecCase {
    std::string argument;
    std::string written;  // as it stands in the desktop file
};

// GoogleTest finds this by the argument's namespace and shows the path in place of a raw byte dump
// of the struct.
void PrintTo(const ExecCase& c, std::ostream* out) {
    *out << c.argument;
}

class ExecArgumentTable : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecArgumentTable, QuotesOnlyWhereTheDesktopEntryRulesRequire) {
    EXPECT_EQ(platform::ExecArgument(GetParam().argument), GetParam().written);
}

// Two layers of escaping meet here. Inside quotes, a double quote, dollar, backquote or backslash
// gets a backslash; then the file's string rules double each backslash. So a dollar ends up behind
// two backslashes, and one backslash becomes four. A percent sign is doubled, since one alone
// would start a field code, but needs no quotes; a blank or an apostrophe needs quotes and no
// backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecArgumentTable,
    ::testing::Values(ExecCase{"/usr/bin/tessaron", "/usr/bin/tessaron"},
                      ExecCase{"/opt/My Programs/tessaron", "\"/opt/My Programs/tessaron\""},
                      ExecCase{"/opt/100%/tessaron", "/opt/100%%/tessaron"},
                      ExecCase{"/opt/a\"b$c`d/t", "\"/opt/a\\\\\"b\\\\$c\\\\`d/t\""},
                      ExecCase{"/opt/back\\slash/t", "\"/opt/back\\\\\\\\slash/t\""},
                      ExecCase{"/opt/it's/t", "\"/opt/it's/t\""}));

struct MimeAppsCase {
    const char* what;
    std::string before;
    std::string afterRegister;
    std::string afterUnregister;
};

void PrintTo(const MimeAppsCase& c, std::ostream* out) {
    *out << c.what;
}

class MimeAppsTable : public ::testing::TestWithParam<MimeAppsCase> {};

TEST_P(MimeAppsTable, BecomesTheDefaultOnlyWhereNoneIsChosenAndLeavesOnlyOthers) {
    const MimeAppsCase& c = GetParam();
    const std::string type = "application/x-tessaron";
    const std::string id = "com.orvanta.Tessaron.desktop";
    const std::string registered = platform::WithDefaultApplication(c.before, type, id);
    EXPECT_EQ(registered, c.afterRegister);
    // Removal starts from the registered text, not from the input, so a row describes a full round
    // trip.
    EXPECT_EQ(platform::WithoutApplication(registered, type, id), c.afterUnregister);
}

// A new line goes directly under the group header, ahead of text/plain. An empty value counts as
// no choice and is replaced, while other.desktop keeps its place. Removal takes out only our id
// and drops the line once no id is left, but the header stays, so "no file" does not return to an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsTable,
    ::testing::Values(
        MimeAppsCase{
            "no file", "",
            "[Default Applications]\napplication/x-tessaron=com.orvanta.Tessaron.desktop;\n",
            "[Default Applications]\n"},
        MimeAppsCase{"other types only",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"
                     "[Default Applications]\ntext/plain=vi.desktop;\n",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"
                     "[Default Applications]\n"
                     "application/x-tessaron=com.orvanta.Tessaron.desktop;\n"
                     "text/plain=vi.desktop;\n",
                     "[Added Associations]\ntext/plain=vi.desktop;\n"
                     "[Default Applications]\ntext/plain=vi.desktop;\n"},
        MimeAppsCase{"another default",
                     "[Default Applications]\napplication/x-tessaron = other.desktop\n",
                     "[Default Applications]\napplication/x-tessaron = other.desktop\n",
                     "[Default Applications]\napplication/x-tessaron = other.desktop\n"},
        MimeAppsCase{"already ours, beside another",
                     "[Default Applications]\n"
                     "application/x-tessaron=com.orvanta.Tessaron.desktop;other.desktop;\n",
                     "[Default Applications]\n"
                     "application/x-tessaron=com.orvanta.Tessaron.desktop;other.desktop;\n",
                     "[Default Applications]\napplication/x-tessaron=other.desktop;\n"},
        MimeAppsCase{"an empty default", "[Default Applications]\napplication/x-tessaron=\n",
                     "[Default Applications]\n"
                     "application/x-tessaron=com.orvanta.Tessaron.desktop;\n",
                     "[Default Applications]\n"},
        MimeAppsCase{"a similar type",
                     "[Default Applications]\napplication/x-tessaron2=x.desktop\n",
                     "[Default Applications]\n"
                     "application/x-tessaron=com.orvanta.Tessaron.desktop;\n"
                     "application/x-tessaron2=x.desktop\n",
                     "[Default Applications]\napplication/x-tessaron2=x.desktop\n"}));

TEST(MimeAppsList, AFileOfGroupHeadersAloneHasNoEntries) {
    // A lone header is what removal leaves of the "no file" case, and it counts as having no
    // entries.
    EXPECT_FALSE(platform::HasEntries("[Default Applications]\n\n[Added Associations]\n"));
    EXPECT_TRUE(platform::HasEntries("[Default Applications]\na/b=c.desktop;\n"));
}

}  // namespace
