// Workspace files and the file commands: what a file does by its extension,
// loading into fewer and more windows, storing, and the two file dialogs.
#include "files_support.h"
#include "framework/archive.h"
#include "framework/recent.h"
#include "resource.h"

namespace {

// Builds one window record: the function name on its own line, then a General line. Its four
// five-digit fields hold the rectangle in the order left, right, top, bottom, not left, top,
// right, bottom. For RECT{100, 100, 900, 700} they read 00100,00900,00100,00700. Records join by
// plain concatenation into files with several windows. The buffer is 300 bytes, so snprintf would
// cut a very long function name short.
std::string record(const char* function, RECT r) {
    char buf[300];
    std::snprintf(buf, sizeof(buf),
                  "%s\nGeneral=00,00,%05i,%05i,%05i,%05i,00200,00400,00300,00400,1,1\nMIDI In =\nMIDI Out=\n\n\n",
                  function, int(r.left), int(r.right), int(r.top), int(r.bottom));
    return buf;
}

// A top-level window of the test itself, to have something other than the
// program's windows in front.
HWND otherWindowInFront() {
    // The window is kept across calls and tests. It is recreated only once IsWindow says it is
    // gone, so a test that ends with DestroyWindow(otherWindowInFront()) leaves a fresh one for
    // the next call.
    static HWND w = nullptr;
    if (!w || !IsWindow(w))
        w = CreateWindowExA(0, "STATIC", "other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    // Every call, not only the first, brings it to the front. The tests use this to make a file
    // arrive while none of the program's windows is in front. The pump lets the activation change
    // be handled before the caller goes on.
    SetForegroundWindow(w);
    testing_support::PumpMessages(20);
    return w;
}

// Answers every CFileDialog through the hook set in SetUp. It records how the dialog was set up,
// counts the calls, and returns path, or cancels when path is empty. All of its state is static
// because the hook is a plain function pointer.
struct FileDialogAnswer {
    static std::string path;
    static int calls;
    static BOOL open;
    static std::string defExt, filter;
    static DWORD flags;
    static INT_PTR Answer(CFileDialog& dlg, std::string& out) {
        ++calls;
        open = dlg.IsOpenDialog();
        defExt = dlg.GetDefaultExt();
        filter = dlg.GetFilter();
        flags = dlg.m_ofn.Flags;
        // An empty path means Cancel. SetUp leaves path empty, so a test that never sets one sees
        // every dialog cancelled.
        if (path.empty()) return IDCANCEL;
        out = path;
        return IDOK;
    }
};
std::string FileDialogAnswer::path;
int FileDialogAnswer::calls = 0;
BOOL FileDialogAnswer::open = FALSE;
std::string FileDialogAnswer::defExt;
std::string FileDialogAnswer::filter;
DWORD FileDialogAnswer::flags = 0;

class Workspace : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        // Asks for eight recent-file entries. Recent() reads this list, and the tests expect a
        // successful open or save to put its file at the head.
        theApp.LoadStdProfileSettings(8);
        // The previous hook is kept so TearDown can put it back. path and calls are reset because,
        // being static, they would otherwise carry over from the last test.
        oldHook = CFileDialog::SetHook(&FileDialogAnswer::Answer);
        FileDialogAnswer::path.clear();
        FileDialogAnswer::calls = 0;
    }
    void TearDown() override {
        // The hook is restored before the base TearDown runs, so a dialog raised while the base
        // tears down is not answered by this fixture.
        CFileDialog::SetHook(oldHook);
        FileTest::TearDown();
    }
    static std::string Recent(int i) { return theApp.m_pRecentFileList->Get(i); }
    // Lists the function numbers of occupied window entries in table order. Free entries are
    // skipped, so {4, 9} does not say which indexes those windows sit in.
    static std::vector<int> Functions() {
        std::vector<int> f;
        for (int i = 0; i < kMaxWindows; ++i)
            if (Doc(i)) f.push_back(Doc(i)->m_nFunction);
        return f;
    }
    CFileDialog::Hook oldHook = nullptr;
};

}  // namespace

TEST_F(Workspace, TheExtensionDecidesWhatAFileDoes) {
    testing_support::MessageBoxRecorder boxes;
    // Three names are refused, each with a message box: an upper-case .VTS, a dot that belongs to
    // a folder rather than the file name, and no extension at all. Only the first two box texts
    // are compared.
    EXPECT_EQ(theApp.OpenDocumentFile("C:\\setups\\show.VTS"), nullptr);
    EXPECT_EQ(theApp.OpenDocumentFile("C:\\my.setups\\show"), nullptr);
    EXPECT_EQ(theApp.OpenDocumentFile("C:\\setups\\show"), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "File C:\\setups\\show.VTS has wrong file extension.");
    EXPECT_EQ(boxes.boxes[1].text, "File C:\\my.setups\\show has wrong file extension.");
    // Refused files must not leave a frame behind.
    EXPECT_EQ(theApp.CountFrames(), 0);

    // Only four characters count: ".vtwx" is a workspace file.
    std::string path = Path("show.vtwx");
    WriteBytes(path, record("Brisal", RECT{100, 100, 900, 700}));
    CDocument* doc = theApp.OpenDocumentFile(path.c_str());
    EXPECT_EQ(boxes.boxes.size(), 3u);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc, Doc(0));
    // The Brisal record loads as function 11 into the first table entry and becomes the most
    // recent file.
    EXPECT_EQ(Doc(0)->m_nFunction, 11);
    EXPECT_EQ(Recent(0), path);

    // A missing workspace says so and opens nothing.
    EXPECT_EQ(theApp.OpenDocumentFile(Path("gone.vtw").c_str()), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 4u);
    EXPECT_NE(boxes.boxes[3].text.find("gone.vtw"), std::string::npos);
    EXPECT_EQ(theApp.CountFrames(), 1);
}

TEST_F(Workspace, LoadingFillsTheWindowsInOrderClosesTheRestAndOpensMore) {
    std::string two = Path("two.vtw");
    // Two records meet three open windows. The first two windows take the records in order and the
    // third is closed, which the frame count confirms.
    WriteBytes(two, CrLf(record("Ombrel", RECT{10, 10, 810, 610}) + record("Pelvo Alpha", RECT{50, 50, 850, 650})));
    for (int f : {4, 5, 11}) ASSERT_GE(OpenWindow(f, RECT{100, 100, 900, 700}), 0);
    EXPECT_EQ(theApp.LoadWorkspace(two.c_str()), 2);
    EXPECT_EQ(Functions(), (std::vector<int>{6, 9}));
    EXPECT_EQ(theApp.CountFrames(), 2);

    std::string four = Path("four.vtw");
    // Four records meet two windows: both are reused and two more are opened. Unlike two.vtw, this
    // file skips the CrLf wrapper, so the records are read exactly as record() builds them.
    WriteBytes(four, record("Brisal", RECT{0, 0, 800, 600}) + record("Sarnet Front View", RECT{0, 0, 800, 600}) +
                         record("Pelvo Beta", RECT{0, 0, 800, 600}) + record("Quenda Matrix", RECT{0, 0, 900, 600}));
    EXPECT_EQ(theApp.LoadWorkspace(four.c_str()), 4);
    EXPECT_EQ(Functions(), (std::vector<int>{11, 4, 10, 3}));
    // Only the two new windows, entries 2 and 3, are checked for visibility.
    for (int i = 2; i < 4; ++i) EXPECT_TRUE(Frame(i)->IsWindowVisible());
}

TEST_F(Workspace, StoringSkipsFreeEntriesAndKeepsTableOrder) {
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    ASSERT_EQ(OpenWindow(6, RECT{120, 120, 920, 720}), 1);
    ASSERT_EQ(OpenWindow(11, RECT{140, 140, 940, 740}), 2);
    // Destroying the middle frame frees entry 1. The pump lets the teardown reach the table before
    // the next open.
    Frame(1)->DestroyWindow();
    testing_support::PumpMessages();
    ASSERT_EQ(OpenWindow(9, RECT{160, 160, 960, 760}), 1) << "the free entry is taken again";
    // Entry 3 comes next only because the free entry 1 was filled first.
    ASSERT_EQ(OpenWindow(10, RECT{180, 180, 980, 780}), 3);

    std::string path = Path("four.vtw");
    // The count is the number of records written: four, for entries 0 to 3 holding functions 4, 9,
    // 11 and 10.
    EXPECT_EQ(theApp.StoreWorkspace(path.c_str()), 4);
    std::string bytes = ReadBytes(path);
    // These names stand for functions 4, 9, 11 and 10, each followed by CR LF in the stored file.
    // a == 0 means the file starts with entry 0's record and has nothing before it.
    size_t a = bytes.find("Sarnet Front View\r\n"), b = bytes.find("Pelvo Alpha\r\n"), c = bytes.find("Brisal\r\n"),
           d = bytes.find("Pelvo Beta\r\n");
    ASSERT_NE(d, std::string::npos);
    EXPECT_TRUE(a == 0 && a < b && b < c && c < d) << bytes;

    CloseAllWindows();
    // Reloading into no windows must give back the same table order.
    EXPECT_EQ(theApp.LoadWorkspace(path.c_str()), 4);
    EXPECT_EQ(Functions(), (std::vector<int>{4, 9, 11, 10}));
}

TEST_F(Workspace, AFailedStoreLeavesTheOldFile) {
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    std::string path = Path("kept.vtw");
    WriteBytes(path, "the old workspace");
    // Another program holds the file: the new one cannot take its place.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    testing_support::MessageBoxRecorder boxes;
    // 0 means nothing was stored. The handle is closed before reading back so ReadBytes can open
    // the file.
    EXPECT_EQ(theApp.StoreWorkspace(path.c_str()), 0);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(path), "the old workspace");
    // The "<missing>" reading of path.tmp checks that a failed store leaves no temporary file
    // beside the target.
    EXPECT_EQ(ReadBytes(path + ".tmp"), "<missing>");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The one box names the file that could not be written.
    EXPECT_NE(boxes.boxes[0].text.find("kept.vtw"), std::string::npos);
    // A folder that does not exist fails the same way.
    EXPECT_EQ(theApp.StoreWorkspace(Path("no such folder\\x.vtw").c_str()), 0);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(Workspace, AFileWithoutAReadableFirstRecordIsRefusedAndChangesNothing) {
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    ASSERT_EQ(OpenWindow(5, RECT{150, 150, 950, 750}), 1);
    testing_support::MessageBoxRecorder boxes;
    // Three inputs are tried. The first puts a line that is no record ahead of a good Brisal
    // record, so a readable record further on does not rescue the file. The second is raw bytes,
    // built with an explicit length of 12 so the embedded zero byte and what follows are kept. The
    // third is an empty file.
    for (const std::string& bytes : {std::string("garbage\n") + record("Brisal", RECT{0, 0, 800, 600}),
                                     std::string("\x8f\x01\xff\xfe\x00\x13zq\r\n\x7f", 12), std::string()}) {
        const std::string path = Path("bad.vtw");
        WriteBytes(path, bytes);
        EXPECT_EQ(theApp.OpenDocumentFile(path.c_str()), nullptr);
        // After each refusal the windows keep their functions, the workspace is not marked saved,
        // and the file does not become the most recent entry.
        EXPECT_EQ(Functions(), (std::vector<int>{4, 5}));
        EXPECT_FALSE(theApp.m_bWorkspaceSaved);
        EXPECT_NE(Recent(0), path);
    }
    // One box appears per refusal, and only the first text is compared.
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].text, "This is not a valid Vantor workspace file");
    MSG msg;
    // Refusing a file must not post WM_QUIT.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program runs on";
}

TEST_F(Workspace, SaveSetupWritesTheFileTheWindowShowsOrAsks) {
    const std::string a = Path("a.vts"), b = Path("b.vts");
    WriteBytes(a, CrLf(record("Sarnet Front View", RECT{100, 100, 900, 700})));
    WriteBytes(b, CrLf(record("Pelvo Gamma", RECT{100, 100, 900, 700})));
    const std::string aBytes = ReadBytes(a);
    // With the test's window in front, a.vts opens into a new window, entry 0.
    otherWindowInFront();
    CDocument* opened = theApp.OpenDocumentFile(a.c_str());
    ASSERT_TRUE(opened && opened == Doc(0));
    // Entry 0 is now in front, so b.vts goes into that same window and the window's path becomes
    // b.
    Frame(0)->SetForegroundWindow();
    testing_support::PumpMessages(20);
    opened = theApp.OpenDocumentFile(b.c_str());
    ASSERT_EQ(opened, Doc(0));
    EXPECT_EQ(Doc(0)->GetPathName(), b);

    ::SendMessageA(Frame(0)->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(FileDialogAnswer::calls, 0);
    EXPECT_EQ(ReadBytes(a), aBytes) << "the file the window came from stays";
    EXPECT_EQ(ReadBytes(b).substr(0, 12), "Pelvo Gamma\n");

    // After a switch the window shows no file: Save Setup asks for a name.
    Doc(0)->SwitchFunction(3, nullptr);
    const std::string bBytes = ReadBytes(b);
    ::SendMessageA(Frame(0)->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(FileDialogAnswer::calls, 1);
    EXPECT_EQ(ReadBytes(b), bBytes);
    otherWindowInFront();
    // No window shows b any longer, so opening it from elsewhere gives entry 1.
    opened = theApp.OpenDocumentFile(b.c_str());
    EXPECT_TRUE(opened && opened == Doc(1)) << "opened again, the file gets a window of its own";
    DestroyWindow(otherWindowInFront());
}

TEST_F(Workspace, ASetupFileThatDoesNotReadSaysSoAndBecomesNoWindowsFile) {
    const std::string bad = Path("bad.vts");
    // Ten raw bytes with an explicit length.
    WriteBytes(bad, std::string("\x8f\x01\xff\xfe\x13zq\r\n\x7f", 10));
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    Frame(0)->SetForegroundWindow();
    testing_support::PumpMessages(20);
    testing_support::MessageBoxRecorder boxes;
    // With a program window in front, the unreadable file is refused with a box and the window
    // keeps function 4.
    EXPECT_EQ(theApp.OpenDocumentFile(bad.c_str()), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "This is not a valid Vantor setup file");
    EXPECT_EQ(Functions(), (std::vector<int>{4}));

    otherWindowInFront();
    // With the test's window in front, the same file still opens a new window. The dialog that
    // comes up is cancelled by the posted IDCANCEL. The new window shows no file, and the name
    // stays out of the recent list.
    testing_support::WhenDialogAppears([](HWND dlg) { PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); });
    CDocument* opened = theApp.OpenDocumentFile(bad.c_str());
    ASSERT_TRUE(opened && opened == Doc(1));
    EXPECT_EQ(opened->GetPathName(), "");
    EXPECT_NE(Recent(0), bad);
    DestroyWindow(otherWindowInFront());

    // A path from the root, as a Unix path is, names a file and nothing else.
    boxes.boxes.clear();
    // ParseCommandLine reads m_lpCmdLine, which is cleared right after. The leading slash is not
    // taken as an option: the start command tries to open that file, fails, and shows a box.
    theApp.m_lpCmdLine = "/no/such/folder/show.vts";
    CCommandLineInfo info;
    theApp.ParseCommandLine(info);
    theApp.m_lpCmdLine = "";
    EXPECT_EQ(theApp.ProcessStartCommand(info), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Cannot open the file"), std::string::npos) << boxes.boxes[0].text;
}

TEST_F(Workspace, ASetupFileGoesIntoTheWindowInFrontOrIntoANewOne) {
    std::string path = Path("brisal.vts");
    WriteBytes(path, CrLf(record("Brisal", RECT{100, 100, 900, 700})));
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    ASSERT_EQ(OpenWindow(5, RECT{150, 150, 950, 750}), 1);

    Frame(1)->SetForegroundWindow();
    testing_support::PumpMessages(20);
    // The assert makes sure activation really happened, since the window in front decides where
    // the file goes.
    ASSERT_EQ(GetForegroundWindow(), Frame(1)->m_hWnd);
    // The file replaces what entry 1 showed, so function 5 becomes Brisal, 11.
    EXPECT_EQ(theApp.OpenDocumentFile(path.c_str()), Doc(1));
    EXPECT_EQ(Functions(), (std::vector<int>{4, 11}));
    EXPECT_EQ(Recent(0), path);
    EXPECT_EQ(Doc(1)->GetPathName(), path) << "the window now shows that file";

    // From elsewhere it opens a window of its own, once.
    const std::string other = Path("other.vts");
    WriteBytes(other, CrLf(record("Brisal", RECT{100, 100, 900, 700})));
    otherWindowInFront();
    // With the test's window in front, a new window, entry 2, takes the file.
    CDocument* opened = theApp.OpenDocumentFile(other.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, Doc(2));
    EXPECT_EQ(Functions(), (std::vector<int>{4, 11, 11}));
    EXPECT_EQ(opened->GetPathName(), other);
    otherWindowInFront();
    // The second open returns the existing document instead of making a fourth window. The frame
    // count stays at 3 and that window comes to the front.
    EXPECT_EQ(theApp.OpenDocumentFile(other.c_str()), opened);
    EXPECT_EQ(theApp.CountFrames(), 3);
    testing_support::PumpMessages(20);
    EXPECT_EQ(GetForegroundWindow(), Frame(2)->m_hWnd) << "the window of that file comes to the front";
    DestroyWindow(otherWindowInFront());
}

TEST_F(Workspace, ASetupFileOpensNothingWhenTheTableIsFull) {
    // Every entry is marked used without any frames, so the full table is the only reason the open
    // can fail.
    for (int i = 0; i < kMaxWindows; ++i) theApp.m_windows[i].inUse = TRUE;
    std::string path = Path("full.vts");
    WriteBytes(path, record("Brisal", RECT{100, 100, 900, 700}));
    otherWindowInFront();
    EXPECT_EQ(theApp.OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_TRUE(CFrameWnd::AllFrames().empty());
    // The entries are reset so the base TearDown finds no used entries without frames.
    for (WindowEntry& e : theApp.m_windows) e = WindowEntry{};
}

TEST_F(Workspace, TheWorkspaceCommandsAskForAFileAndRememberIt) {
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    ASSERT_EQ(OpenWindow(6, RECT{100, 100, 900, 700}), 1);
    std::string path = Path("saved.vtw");
    FileDialogAnswer::path = path;
    // The hook's record shows a save dialog with default extension vtw. Both filters are compared
    // with sizeof, so the zero separators and the final double zero count too.
    Frame(0)->SendMessageA(WM_COMMAND, ID_SAVE_WORKSPACE, 0);
    EXPECT_FALSE(FileDialogAnswer::open);
    EXPECT_EQ(FileDialogAnswer::defExt, "vtw");
    const char saveFilter[] = "Vantor Workspace Files (*.vtw)\0*.vtw\0All Files (*.*)\0*.*\0";
    EXPECT_EQ(FileDialogAnswer::filter, std::string(saveFilter, sizeof(saveFilter)));
    // Only these two flags are required; others may be set as well.
    EXPECT_EQ(FileDialogAnswer::flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    // Windows 4 and 6 are stored, and Ombrel is function 6.
    EXPECT_NE(ReadBytes(path).find("Ombrel\r\n"), std::string::npos);
    EXPECT_EQ(Recent(0), path);

    // Loading a setup file as a workspace: the first window takes it, the
    // other closes.
    std::string setup = Path("one.vts");
    WriteBytes(setup, record("Pelvo Delta", RECT{100, 100, 900, 700}));
    FileDialogAnswer::path = setup;
    // The load dialog also offers setup files. Loading this one-record setup leaves only the first
    // window, now function 8, and puts the setup file at the head of the recent list.
    Frame(0)->SendMessageA(WM_COMMAND, ID_LOAD_WORKSPACE, 0);
    EXPECT_TRUE(FileDialogAnswer::open);
    const char loadFilter[] =
        "Vantor Workspace Files (*.vtw)\0*.vtw\0Tesmer Vantor Setup Files (*.vts)\0*.vts\0All Files (*.*)\0*.*\0";
    EXPECT_EQ(FileDialogAnswer::filter, std::string(loadFilter, sizeof(loadFilter)));
    EXPECT_EQ(Functions(), (std::vector<int>{8}));
    EXPECT_EQ(Recent(0), setup);

    // Cancel does nothing.
    FileDialogAnswer::path.clear();
    Frame(0)->SendMessageA(WM_COMMAND, ID_LOAD_WORKSPACE, 0);
    EXPECT_EQ(Functions(), (std::vector<int>{8}));
    // Three dialogs in all: the save, the load and the cancelled load.
    EXPECT_EQ(FileDialogAnswer::calls, 3);
}

TEST_F(Workspace, RecentFilesAndOpenSetupEndInTheSameDispatch) {
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    std::string path = Path("recent.vtw");
    WriteBytes(path, record("Ombrel", RECT{100, 100, 900, 700}));
    theApp.AddToRecentFileList(path.c_str());
    // The first recent entry is the workspace added just above. Choosing it loads the Ombrel
    // record, function 6, into the one window.
    Frame(0)->SendMessageA(WM_COMMAND, ID_FILE_MRU_FIRST, 0);
    EXPECT_EQ(Functions(), (std::vector<int>{6}));

    std::string setup = Path("open.vts");
    WriteBytes(setup, record("Brisal", RECT{100, 100, 900, 700}));
    FileDialogAnswer::path = setup;
    otherWindowInFront();
    // File Open with the test's window in front puts the setup file into a new window, as
    // OpenDocumentFile does.
    Frame(0)->SendMessageA(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_TRUE(FileDialogAnswer::open);
    EXPECT_EQ(Functions(), (std::vector<int>{6, 11}));
    DestroyWindow(otherWindowInFront());
}

TEST_F(Workspace, AViewRecordCutShortDoesNotSwallowTheRecordsAfterIt) {
    // A routing-matrix record reads a fixed number of name lines; here it has
    // none, and the next window's record must still be found.
    std::string path = Path("cut.vtw");
    WriteBytes(path, record("Quenda Matrix", RECT{0, 0, 900, 600}) + record("Brisal", RECT{0, 0, 800, 600}) +
                         record("Ombrel", RECT{0, 0, 800, 600}));
    // All three records load, in the order 3, 11, 6, although the first record has no name lines.
    EXPECT_EQ(theApp.LoadWorkspace(path.c_str()), 3);
    EXPECT_EQ(Functions(), (std::vector<int>{3, 11, 6}));
}

TEST_F(Workspace, ADeviceNameOrAFailedSaveLeavesNoTrace) {
    ASSERT_EQ(OpenWindow(4, RECT{100, 100, 900, 700}), 0);
    Frame(0)->SetForegroundWindow();
    testing_support::PumpMessages(20);
    testing_support::MessageBoxRecorder boxes;
    // A device's name opens nothing, whichever way it comes in.
    const std::string workspace = Path("NUL.vtw"), setup = Path("NUL.vts");
    EXPECT_EQ(theApp.OpenDocumentFile(workspace.c_str()), nullptr);
    EXPECT_EQ(theApp.OpenDocumentFile(setup.c_str()), nullptr);
    // Saves that were not written are nothing to come back to.
    FileDialogAnswer::path = workspace;
    Frame(0)->SendMessageA(WM_COMMAND, ID_SAVE_WORKSPACE, 0);
    FileDialogAnswer::path = Path("no such folder\\w.vtw");
    Frame(0)->SendMessageA(WM_COMMAND, ID_SAVE_WORKSPACE, 0);
    FileDialogAnswer::path = setup;
    Frame(0)->SendMessageA(WM_COMMAND, ID_FILE_SAVE_AS, 0);

    // Nothing changed: the window keeps function 4 and no file name, and the recent list stays
    // empty.
    EXPECT_EQ(Functions(), (std::vector<int>{4}));
    EXPECT_EQ(Doc(0)->GetPathName(), "");
    EXPECT_EQ(Recent(0), "");
    std::vector<std::string> texts;
    // Twenty-one characters cover "Cannot open the file " or "Cannot save the file " with its
    // trailing space. Two opens and three saves give five boxes, in call order.
    for (const auto& box : boxes.boxes) texts.push_back(box.text.substr(0, 21));
    EXPECT_EQ(texts, (std::vector<std::string>{"Cannot open the file ", "Cannot open the file ", "Cannot save the file ",
                                               "Cannot save the file ", "Cannot save the file "}));
}

TEST_F(Workspace, AWindowKeepsItsSetupFileUntilItShowsAnotherRecord) {
    const std::string a = Path("a.vts"), w = Path("same.vtw");
    // Quenda Matrix is function 3. The setup file and the workspace hold the same record.
    WriteBytes(a, CrLf(record("Quenda Matrix", RECT{100, 100, 900, 700})));
    WriteBytes(w, CrLf(record("Quenda Matrix", RECT{100, 100, 900, 700})));
    otherWindowInFront();
    CDocument* opened = theApp.OpenDocumentFile(a.c_str());
    ASSERT_TRUE(opened && opened == Doc(0));
    theApp.SetActiveFrame(Frame(0));
    // The function it shows already, chosen from the menu or in Function
    // Select, and Function Select cancelled: nothing reloads.
    Frame(0)->SendMessageA(WM_COMMAND, ID_FUNCTION_ROW3, 0);
    // The dialog is answered with OK once and with Cancel once. Each answer is posted, so it is
    // handled once the dialog's own loop runs.
    for (int button : {IDOK, IDCANCEL}) {
        testing_support::WhenDialogAppears([button](HWND dlg) { PostMessageA(dlg, WM_COMMAND, button, 0); });
        Frame(0)->SendMessageA(WM_COMMAND, ID_FUNCTION_SELECT, 0);
    }
    // Function 3 and path a both survive, so Save Setup still writes a without asking.
    EXPECT_EQ(Doc(0)->m_nFunction, 3);
    EXPECT_EQ(Doc(0)->GetPathName(), a);
    ::SendMessageA(Frame(0)->m_hWnd, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(FileDialogAnswer::calls, 0) << "Save Setup writes the window's file";
    // A workspace's record of the same function replaces what the file showed.
    EXPECT_EQ(theApp.LoadWorkspace(w.c_str()), 1);
    EXPECT_EQ(Doc(0)->GetPathName(), "");
    DestroyWindow(otherWindowInFront());
}
