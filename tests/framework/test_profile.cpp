/*
 * Checks how the test application keeps its settings in the registry under HKEY_CURRENT_USER, how
 * it splits and parses its command line, and how the recent-file list stores itself and fills a
 * menu. The Profile fixture wipes the test company's key before and after each test, so every test
 * starts from an empty tree. The shared application object from TestApplication is the only state
 * carried between tests. Registry contents are checked both through the application's own profile
 * getters and directly with keyExists.
 */
#include <gtest/gtest.h>

#include "framework/recent.h"
#include "framework/winapp.h"
#include "support/testsupport.h"
#include "test_app.h"

namespace {

class Profile : public ::testing::Test {
protected:
    // Deleting in both SetUp and TearDown means a test that fails halfway still leaves no keys for
    // the next one.
    void SetUp() override { testing_support::DeleteCompanyKey(kTestCompany); }
    void TearDown() override { testing_support::DeleteCompanyKey(kTestCompany); }
    CWinApp& app = TestApplication();
};

// Reports whether a key below HKEY_CURRENT_USER can be opened for reading; the handle is closed at
// once, so only existence is tested, not contents.
bool keyExists(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

}  // namespace

TEST_F(Profile, LivesUnderCompanyAndApplicationTitle) {
    EXPECT_EQ(app.GetAppName(), "Tesmer Vantor") << "the title comes from the string table";
    EXPECT_EQ(app.GetAppRegistryPath(), std::string("Software\\") + kTestCompany + "\\Tesmer Vantor");
    // Writing a value is what creates the Settings subkey, so the key check below depends on this
    // write.
    app.WriteProfileInt("Settings", "LastFunct", 3);
    EXPECT_TRUE(keyExists(app.GetAppRegistryPath() + "\\Settings"));
}

TEST_F(Profile, NestedSectionsAreNestedKeys) {
    app.WriteProfileString("Temp\\Frame3\\Settings\\quendam", "MidiInputName", "Port A");
    EXPECT_TRUE(keyExists(app.GetAppRegistryPath() + "\\Temp\\Frame3\\Settings\\quendam"));
    EXPECT_EQ(app.GetProfileString("Temp\\Frame3\\Settings\\quendam", "MidiInputName", "x"), "Port A");
    // A parent section does not see the values of its nested section, so the default comes back.
    EXPECT_EQ(app.GetProfileString("Temp\\Frame3", "MidiInputName", "absent"), "absent");
}

TEST_F(Profile, IntegersRoundTripWithTheirSign) {
    // The set covers zero, both signs and both ends of the int range; the minimum is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const int values[] = {0, 1, -1, -10000, 2147483647, -2147483647 - 1, 12345};
    for (int v : values) {
        app.WriteProfileInt("Numbers", "Value", v);
        // The result is cast to int before comparing, so negative values read back match the
        // signed input.
        EXPECT_EQ(int(app.GetProfileInt("Numbers", "Value", 99)), v);
    }
    EXPECT_EQ(int(app.GetProfileInt("Numbers", "Missing", -7)), -7);
}

TEST_F(Profile, ValuesOfTheOtherTypeGiveTheDefault) {
    app.WriteProfileString("Mixed", "Text", "42");
    app.WriteProfileInt("Mixed", "Number", 42);
    // A string value holding digits is not read as a number, and an integer value is not read as
    // text; each read falls back to its default.
    EXPECT_EQ(int(app.GetProfileInt("Mixed", "Text", -1)), -1);
    EXPECT_EQ(app.GetProfileString("Mixed", "Number", "dflt"), "dflt");
}

TEST_F(Profile, EmptyTextIsStoredNotDeleted) {
    app.WriteProfileString("SystemSet", "PresetName0", "Live");
    app.WriteProfileString("SystemSet", "PresetName0", "");
    // The empty string comes back rather than the default, so writing empty text keeps the value
    // instead of removing it.
    EXPECT_EQ(app.GetProfileString("SystemSet", "PresetName0", "default"), "");
}

TEST_F(Profile, NamesWithBlanksAndDotsAreKeptVerbatim) {
    // The first name ends in a blank; the two writes must land in separate values, so names are
    // neither trimmed nor merged.
    app.WriteProfileInt("S", "Int. Clock Frequency ", 4800);
    app.WriteProfileInt("S", "Int. Clock Frequency", 1);
    EXPECT_EQ(int(app.GetProfileInt("S", "Int. Clock Frequency ", 0)), 4800);
    EXPECT_EQ(int(app.GetProfileInt("S", "Int. Clock Frequency", 0)), 1);
}

TEST_F(Profile, RecursiveDeleteTakesTheWholeTreeAndNothingElse) {
    app.WriteProfileInt("Workspace", "NumOfWins", 2);
    app.WriteProfileInt("Workspace\\Frame0", "SWType", 3);
    app.WriteProfileInt("Workspace\\Frame1\\Deeper\\Still", "X", 1);
    // WorkspaceSibling shares the prefix Workspace, and the delete must leave it untouched.
    app.WriteProfileInt("WorkspaceSibling", "Kept", 5);
    // DelRegTree takes a root and a full path and removes that key with every level below it, here
    // down to three levels.
    ASSERT_TRUE(CWinApp::DelRegTree(HKEY_CURRENT_USER, app.GetAppRegistryPath() + "\\Workspace"));
    EXPECT_FALSE(keyExists(app.GetAppRegistryPath() + "\\Workspace"));
    EXPECT_EQ(int(app.GetProfileInt("WorkspaceSibling", "Kept", 0)), 5);
    EXPECT_FALSE(CWinApp::DelRegTree(HKEY_CURRENT_USER, app.GetAppRegistryPath() + "\\Workspace"))
        << "a missing tree reports failure";
}

TEST(CommandLine, SplitsLikeTheRuntime) {
    // Blanks around arguments are dropped, and double quotes group a path with blanks into one
    // argument with the quotes removed and the backslashes kept as they are.
    EXPECT_EQ(AfxSplitCommandLine(""), std::vector<std::string>{});
    EXPECT_EQ(AfxSplitCommandLine("  a.vts  "), std::vector<std::string>{"a.vts"});
    EXPECT_EQ(AfxSplitCommandLine("\"C:\\My Setups\\a b.vts\" -x"),
              (std::vector<std::string>{"C:\\My Setups\\a b.vts", "-x"}));
}

TEST(CommandLine, ShellCommands) {
    // Each parse writes m_lpCmdLine of the shared application object, which is why the test clears
    // it at the end.
    auto parse = [](const char* line) {
        CWinApp& app = TestApplication();
        app.m_lpCmdLine = line;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        return info;
    };
    // An empty command line asks for a new file.
    EXPECT_EQ(parse("").m_nShellCommand, CCommandLineInfo::FileNew);
    CCommandLineInfo open = parse("\"d:\\x\\live show.vtw\"");
    EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(open.m_strFileName, "d:\\x\\live show.vtw");
    // No switches: a Unix path is a file, and the first file is the one opened.
    CCommandLineInfo unixPath = parse("/home/me/show.vts");
    EXPECT_EQ(unixPath.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(unixPath.m_strFileName, "/home/me/show.vts");
    // A switch after the file does not replace the file name.
    EXPECT_EQ(parse("a.vts /p").m_strFileName, "a.vts");
    // Resets the shared command line so later tests that parse it see an empty one.
    TestApplication().m_lpCmdLine = "";
}

TEST_F(Profile, RecentFileListKeepsEightMostRecentWithoutDuplicates) {
    // The list uses the section Recent File List, builds value names from File%d and keeps at most
    // 8 entries.
    CRecentFileList list("Recent File List", "File%d", 8);
    // Ten adds into eight slots: s1 and s2 fall off the end, leaving s10 as the newest down to s3
    // as the oldest.
    for (int i = 1; i <= 10; ++i) list.Add(("C:\\setups\\s" + std::to_string(i) + ".vts").c_str());
    list.Add("c:\\SETUPS\\S5.VTS");   // the same file in other case moves to the top
    EXPECT_EQ(list.GetSize(), 8);
    // The order is now S5, s10, s9, s8, s7, s6, s4, s3. The old s5 entry is gone, so s3 is still
    // the eighth.
    EXPECT_EQ(list.Get(0), "c:\\SETUPS\\S5.VTS");
    EXPECT_EQ(list.Get(1), "C:\\setups\\s10.vts");
    EXPECT_EQ(list.Get(7), "C:\\setups\\s3.vts");
    list.WriteList();
    CRecentFileList again("Recent File List", "File%d", 8);
    again.ReadList();
    ASSERT_EQ(again.GetSize(), 8);
    EXPECT_EQ(again.Get(0), "c:\\SETUPS\\S5.VTS");
    // Entry 7 is written as File8, so the value names count from 1.
    EXPECT_EQ(app.GetProfileString("Recent File List", "File8", ""), "C:\\setups\\s3.vts");
    // Removing one entry leaves seven, so WriteList must delete File8 rather than leave the old
    // value behind.
    again.Remove(0);
    again.WriteList();
    EXPECT_EQ(app.GetProfileString("Recent File List", "File8", "gone"), "gone") << "a shorter list clears its tail";
}

TEST_F(Profile, RecentFileMenuReplacesThePlaceholder) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 100, "&Open");
    // The item with ID_FILE_MRU_FIRST_LIBRARY marks where the list goes in the menu.
    AppendMenuA(popup, MF_STRING, ID_FILE_MRU_FIRST_LIBRARY, "Last Setup");
    AppendMenuA(popup, MF_STRING, 101, "E&xit");
    CRecentFileList list("Recent File List", "File%d", 8);
    list.UpdateMenu(popup);
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_GRAYED) << "empty list: the placeholder is greyed";
    list.Add("C:\\a.vts");
    list.Add("C:\\b&c.vts");
    // Two entries replace the single placeholder, so the menu grows by one item.
    list.UpdateMenu(popup);
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    char text[128];
    GetMenuStringA(popup, 1, text, sizeof(text), MF_BYPOSITION);
    // The newest entry comes first with an &1 prefix, and its own ampersand is doubled so it shows
    // literally instead of as a mnemonic.
    EXPECT_STREQ(text, "&1 C:\\b&&c.vts");
    // Later entries take consecutive IDs after ID_FILE_MRU_FIRST_LIBRARY, and the Exit item stays
    // after them.
    EXPECT_EQ(GetMenuItemID(popup, 2), ID_FILE_MRU_FIRST_LIBRARY + 1);
    EXPECT_EQ(GetMenuItemID(popup, 3), 101u);
    list.Remove(0);
    list.Remove(0);
    // With the list empty again, the entries give way to the placeholder with its original text.
    list.UpdateMenu(popup);
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    GetMenuStringA(popup, 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Last Setup");
    DestroyMenu(popup);
}
