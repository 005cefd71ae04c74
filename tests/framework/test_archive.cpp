/*
 * Tests the archive and file layer against real files in the temp folder. Helpers write exact
 * bytes, read them back raw, or read lines through a small archive buffer. The tests cover line
 * reading with LF, CRLF, lone CR, overlong lines and empty files, and how text-mode and plain
 * files write line ends. They also cover file names, flushing and rereading after a seek, refusing
 * device names, and AfxSaveFileReplacing. That last one must change only its target, leave
 * everything as it was when it fails, and handle a 259-character path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/archive.h"

namespace {

// GetTempPathA's result ends with a backslash, so the name is appended directly.
std::string tempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

void writeRaw(const std::string& path, const std::string& bytes) {
    CFile f;
    // An ASSERT here only leaves this helper, and the calling test goes on.
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(f.Write(bytes.data(), UINT(bytes.size())));
    ASSERT_TRUE(f.Close());
}

std::string readRaw(const std::string& path) {
    CFile f;
    // Returns a marker instead of failing, so an equality check shows the file could not be read.
    if (!f.Open(path.c_str(), CFile::modeRead)) return "<unreadable>";
    std::string out;
    char buf[256];
    UINT n;
    while ((n = f.Read(buf, sizeof(buf))) > 0) out.append(buf, n);
    return out;
}

std::vector<std::string> readLines(const std::string& path, UINT maxChars = 1000) {
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    // A 64-byte buffer makes lines cross buffer refills.
    CArchive ar(&f, CArchive::load, 64);   // a small buffer crosses line ends often
    std::vector<std::string> lines;
    std::vector<char> buf(maxChars);
    while (ar.ReadString(buf.data(), maxChars)) lines.push_back(buf.data());
    // When ReadString returns false at the end of the file, it also leaves the buffer empty.
    EXPECT_STREQ(buf.data(), "") << "the buffer is empty after the end of the file";
    return lines;
}

}  // namespace

TEST(Archive, ReadsLfAndCrLfLinesAlike) {
    std::string p = tempPath("vantor_arch1.txt");
    // The blank line between two CRLFs counts as a line, and the unterminated last line is still
    // returned.
    writeRaw(p, "first\r\nsecond\nthird\r\n\r\nlast");
    std::vector<std::string> lines = readLines(p);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "second");
    EXPECT_EQ(lines[2], "third");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "last");
}

TEST(Archive, KeepsCarriageReturnsInsideALine) {
    std::string p = tempPath("vantor_arch2.txt");
    // The CR inside "a\rb" is kept. The CR just before the end of the file is dropped like a line
    // end, giving "c".
    writeRaw(p, "a\rb\r\nc\r");
    std::vector<std::string> lines = readLines(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a\rb");
    EXPECT_EQ(lines[1], "c");
}

TEST(Archive, OverlongLineIsCutAndItsRestDropped) {
    std::string p = tempPath("vantor_arch3.txt");
    std::string longLine(1500, 'x');
    // A 1000-character buffer holds 999 characters plus the terminator, so index 998 is the last
    // one kept. The rest up to the CRLF is skipped, and the next line is read whole.
    longLine[998] = 'A';   // the last kept character
    longLine[999] = 'B';   // the first dropped one
    writeRaw(p, longLine + "\r\nnext\n");
    std::vector<std::string> lines = readLines(p, 1000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 999u);
    EXPECT_EQ(lines[0].back(), 'A');
    EXPECT_EQ(lines[1], "next");
}

TEST(Archive, EmptyFileHasNoLines) {
    std::string p = tempPath("vantor_arch4.txt");
    writeRaw(p, "");
    EXPECT_TRUE(readLines(p).empty());
}

TEST(Archive, TextFileWritesCrLfAndPlainFileWritesLf) {
    std::string text = tempPath("vantor_arch5.txt");
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(text.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        // The text-mode file turns each \n into \r\n. The 8-byte archive buffer makes the write
        // span several flushes.
        CArchive ar(&f, CArchive::store, 8);
        ar.WriteString("one\ntwo\n\n");
        // The archive is closed first so its buffer reaches the file before the file closes.
        ar.Close();
        ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(readRaw(text), "one\r\ntwo\r\n\r\n");
    std::string plain = tempPath("vantor_arch6.txt");
    {
        CFile f;
        ASSERT_TRUE(f.Open(plain.c_str(), CFile::modeCreate | CFile::modeWrite));
        // Here the archive is declared after the file, so it is destroyed first at the end of the
        // scope, and its buffer is written before the file closes.
        CArchive ar(&f, CArchive::store);
        ar.WriteString("one\ntwo\n");
    }
    EXPECT_EQ(readRaw(plain), "one\ntwo\n");
    EXPECT_EQ(readLines(text), (std::vector<std::string>{"one", "two", ""}));
}

TEST(Archive, KnowsItsFilePath) {
    std::string p = tempPath("vantor_arch7.vts");
    writeRaw(p, "x\n");
    CFile f;
    ASSERT_TRUE(f.Open(p.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_FALSE(ar.IsStoring());
    EXPECT_EQ(ar.GetFile()->GetFileName(), "vantor_arch7.vts");
}

TEST(Archive, AFileFlushesToDiskAndReadsAgainFromItsStart) {
    std::string p = tempPath("vantor_arch8.txt");
    CFile out;
    ASSERT_TRUE(out.Open(p.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(out.Write("first\nsecond\n", 13));
    EXPECT_TRUE(out.Flush());
    ASSERT_TRUE(out.Close());
    // Flush on a closed file reports failure rather than success.
    EXPECT_FALSE(out.Flush()) << "a closed file has nothing to flush";

    CFile in;
    ASSERT_TRUE(in.Open(p.c_str(), CFile::modeRead));
    char line[32];
    {
        CArchive ar(&in, CArchive::load);
        ASSERT_TRUE(ar.ReadString(line, sizeof(line)));
        ASSERT_TRUE(ar.ReadString(line, sizeof(line)));
    }
    // After the first archive is gone, rewinding the file lets a new archive start again at
    // "first".
    ASSERT_TRUE(in.SeekToBegin());
    CArchive again(&in, CArchive::load);
    ASSERT_TRUE(again.ReadString(line, sizeof(line)));
    EXPECT_STREQ(line, "first");
}

TEST(Archive, ADeviceNameIsNoFileToOpenOrSave) {
    // A device's name stands for the device in any folder, with any extension.
    const std::string inFolder = tempPath("NUL.vtw");
    for (const std::string& name : {std::string("NUL"), inFolder}) {
        CFile f;
        EXPECT_FALSE(f.Open(name.c_str(), CFile::modeRead)) << name;
        EXPECT_FALSE(f.IsOpen()) << name;
        EXPECT_FALSE(f.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite)) << name;
    }
    bool written = false;
    // The save is refused before the write callback ever runs.
    EXPECT_FALSE(AfxSaveFileReplacing(inFolder.c_str(), TRUE, 64, [&](CArchive&) { written = true; }));
    EXPECT_FALSE(written) << "refused before anything is written";
}

namespace {
// Returns the sorted names of plain files only, skipping directories. It returns an empty list if
// the folder can't be listed.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(Archive, ASaveReplacesItsTargetAloneAndFitsWhereverTheTargetFits) {
    const std::string folder = tempPath("vantor_save");
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const std::string& name : filesIn(folder)) DeleteFileA((folder + "\\" + name).c_str());
    const std::string target = folder + "\\gig.vtw";
    // A ".tmp" file beside the target must come through the save untouched.
    writeRaw(target + ".tmp", "the user's own");
    writeRaw(target, "old");
    auto write = [](CArchive& ar) { ar.WriteString("new\n"); };
    EXPECT_TRUE(AfxSaveFileReplacing(target.c_str(), FALSE, 64, write));
    EXPECT_EQ(readRaw(target), "new\n");
    EXPECT_EQ(readRaw(target + ".tmp"), "the user's own");
    const std::vector<std::string> both = {"gig.vtw", "gig.vtw.tmp"};
    EXPECT_EQ(filesIn(folder), both);

    // A save that fails leaves the old file and no file of its own.
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(AfxSaveFileReplacing(target.c_str(), FALSE, 64, [](CArchive& ar) { ar.WriteString("lost\n"); }));
    CloseHandle(held);
    EXPECT_EQ(readRaw(target), "new\n");
    EXPECT_EQ(filesIn(folder), both);

    // The longest path there is (259 characters) saves as well.
    const std::string deep = folder + "\\" + std::string(248 - folder.size() - 1, 'd');
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string longest = deep + "\\gig_01.vtw";
    ASSERT_EQ(longest.size(), 259u);
    EXPECT_TRUE(AfxSaveFileReplacing(longest.c_str(), FALSE, 64, write));
    EXPECT_EQ(readRaw(longest), "new\n");
    EXPECT_EQ(filesIn(deep), std::vector<std::string>{"gig_01.vtw"});

    // Cleanup removes the deep file and folder, the two saved files and the test folder.
    DeleteFileA(longest.c_str());
    RemoveDirectoryA(deep.c_str());
    for (const std::string& name : both) DeleteFileA((folder + "\\" + name).c_str());
    RemoveDirectoryA(folder.c_str());
}
