#include "framework/archive.h"

#include <algorithm>
#include <cstdio>

CFile::~CFile() {
    if (IsOpen()) CloseHandle(m_hFile);
}

BOOL CFile::Open(const char* path, UINT flags) {
    if (IsOpen()) Close();
    DWORD access = GENERIC_READ;
    if (flags & modeWrite) access = GENERIC_WRITE;
    if (flags & modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (flags & shareExclusive) share = 0;
    if (flags & shareDenyWrite) share = FILE_SHARE_READ;
    DWORD create = OPEN_EXISTING;
    if (flags & modeCreate) create = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    m_hFile = CreateFileA(path, access, share, nullptr, create, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;
    // A device's name (COM1, AUX, NUL and the like, in any folder and with
    // any extension) opens the device: a serial port's first read waits for
    // ever. Only a file on a disk is taken.
    if (GetFileType(m_hFile) != FILE_TYPE_DISK) {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    char full[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path, DWORD(sizeof(full)), full, nullptr);
    m_strPath = (n > 0 && n < sizeof(full)) ? full : path;
    m_bWriteFailed = FALSE;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    DWORD got = 0;
    if (!IsOpen() || !ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
    return got;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    DWORD written = 0;
    if (!IsOpen() || !WriteFile(m_hFile, buffer, count, &written, nullptr) || written != count) {
        m_bWriteFailed = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Close() {
    BOOL ok = !m_bWriteFailed;
    if (IsOpen()) ok = CloseHandle(m_hFile) && ok;
    m_hFile = INVALID_HANDLE_VALUE;
    return ok;
}

BOOL CFile::Flush() { return IsOpen() && !m_bWriteFailed && FlushFileBuffers(m_hFile); }

BOOL CFile::SeekToBegin() { return IsOpen() && SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN) == 0; }

std::string CFile::GetFileName() const {
    size_t slash = m_strPath.find_last_of("\\/");
    return slash == std::string::npos ? m_strPath : m_strPath.substr(slash + 1);
}

BOOL CStdioFile::Open(const char* path, UINT flags) {
    m_bText = !(flags & typeBinary);
    return CFile::Open(path, flags);
}

BOOL CStdioFile::Write(const void* buffer, UINT count) {
    if (!m_bText) return CFile::Write(buffer, count);
    const char* p = static_cast<const char*>(buffer);
    std::string out;
    out.reserve(count + count / 16);
    for (UINT i = 0; i < count; ++i) {
        if (p[i] == '\n') out += '\r';
        out += p[i];
    }
    return CFile::Write(out.data(), UINT(out.size()));
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_nMode(mode), m_buffer(size_t(bufferSize > 16 ? bufferSize : 16)) {}

CArchive::~CArchive() { Close(); }

void CArchive::WriteString(const char* text) {
    if (!IsStoring() || !text) return;
    for (const char* p = text; *p; ++p) {
        if (m_pos == m_buffer.size()) Flush();
        m_buffer[m_pos++] = *p;
    }
}

void CArchive::Flush() {
    if (IsStoring() && m_pos > 0 && m_pFile) m_pFile->Write(m_buffer.data(), UINT(m_pos));
    m_pos = 0;
}

void CArchive::Close() {
    if (!m_pFile) return;
    Flush();
    m_pFile = nullptr;
}

int CArchive::ReadByte() {
    if (m_pos == m_len) {
        if (m_eof || !m_pFile) return -1;
        m_len = m_pFile->Read(m_buffer.data(), UINT(m_buffer.size()));
        m_pos = 0;
        if (m_len == 0) {
            m_eof = true;
            return -1;
        }
    }
    return static_cast<unsigned char>(m_buffer[m_pos++]);
}

BOOL CArchive::ReadString(char* buffer, UINT maxChars) {
    if (!buffer || maxChars == 0) return FALSE;
    buffer[0] = '\0';
    if (!IsLoading()) return FALSE;
    if (m_hasUnread) {
        m_hasUnread = false;
        lstrcpynA(buffer, m_unread.c_str(), int(maxChars));
        return TRUE;
    }
    UINT n = 0;
    int c = ReadByte();
    if (c < 0) return FALSE;
    bool pendingCr = false;
    while (c >= 0 && c != '\n') {
        if (pendingCr && n + 1 < maxChars) buffer[n++] = '\r';
        pendingCr = false;
        if (c == '\r')
            pendingCr = true;
        else if (n + 1 < maxChars)
            buffer[n++] = char(c);
        c = ReadByte();
    }
    // A CR just before the line end (or the end of the file) belongs to the line end.
    buffer[n] = '\0';
    return TRUE;
}

void CArchive::UnreadString(const char* line) {
    if (!IsLoading()) return;
    m_unread = line ? line : "";
    m_hasUnread = true;
}

BOOL CArchive::ReadString(std::string& line, UINT maxChars) {
    std::vector<char> buf(maxChars ? maxChars : 1);
    BOOL ok = ReadString(buf.data(), UINT(buf.size()));
    line = buf.data();
    return ok;
}

namespace {

// TRUE when `path` is a file on a disk or nothing yet. Asked of the opened
// handle, without access to the data, so a file another program holds open
// answers as well.
BOOL IsDiskFileOrAbsent(const char* path) {
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
    const BOOL disk = GetFileType(h) == FILE_TYPE_DISK ? TRUE : FALSE;
    CloseHandle(h);
    return disk;
}

// Creates an empty file of a name no file in the target's folder has, and
// returns its path ("" when none can be made). The name is no longer than the
// target's own, so any target path that fits leaves room for it.
std::string CreateTempFileBeside(const std::string& target) {
    const size_t slash = target.find_last_of("\\/:");
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const size_t nameLength = target.size() - folder.size();
    if (nameLength == 0) return std::string();
    const size_t digits = nameLength > 1 ? std::min<size_t>(nameLength - 1, 8) : 1;
    const DWORD mask = digits >= 8 ? 0xFFFFFFFFu : (DWORD(1) << (4 * digits)) - 1;
    static DWORD counter = 0;
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 12) ^ (++counter * 0x9E3779B9u);
    for (int attempt = 0; attempt < 4096 && DWORD(attempt) <= mask; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof(name), "%0*lx", int(digits), (unsigned long)((seed + DWORD(attempt)) & mask));
        const std::string candidate = folder + (nameLength > 1 ? "~" : "") + name;
        if (lstrcmpiA(candidate.c_str(), target.c_str()) == 0) continue;   // a target not there yet
        HANDLE h = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return candidate;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::string();
    }
    return std::string();
}

}  // namespace

BOOL AfxSaveFileReplacing(const char* path, BOOL textMode, int bufferSize,
                          const std::function<void(CArchive&)>& write) {
    if (!path || !*path || !IsDiskFileOrAbsent(path)) return FALSE;
    // The temporary file has a name of its own: one formed from the target's
    // could be a file of the user's, or too long a path.
    const std::string temp = CreateTempFileBeside(path);
    if (temp.empty()) return FALSE;
    CStdioFile textFile;
    CFile plainFile;
    CFile& file = textMode ? static_cast<CFile&>(textFile) : plainFile;
    const UINT mode = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive |
                      (textMode ? CFile::typeText : CFile::typeBinary);
    if (!file.Open(temp.c_str(), mode)) {
        DeleteFileA(temp.c_str());
        return FALSE;
    }
    {
        CArchive ar(&file, CArchive::store, bufferSize);
        write(ar);
        ar.Close();
    }
    // The new file must be on the disk before it replaces the old one: a power
    // cut after the rename would otherwise leave neither.
    const BOOL flushed = file.Flush();
    if (!file.Close() || !flushed ||
        !MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp.c_str());
        return FALSE;
    }
    return TRUE;
}
