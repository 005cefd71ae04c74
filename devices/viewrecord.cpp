/*
 * Reads and writes the line-based device records of a workspace archive. ViewRecordReader pulls
 * one line at a time into a fixed buffer, hands an empty line back to the archive so the next
 * reader also sees the record's end, and matches key prefixes followed by two hex digits. The
 * viewrecord functions write the same key and value lines, then the panel controls followed by
 * blank lines.
 */
#include "devices/viewrecord.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/archive.h"
#include "panel/panel.h"

bool ViewRecordReader::Next() {
    if (!m_ar.ReadString(m_line, sizeof(m_line))) {
        m_line[0] = '\0';
        return false;
    }
    // An empty line ends the record; it is put back so the next ReadString returns it again, and
    // Next reports false without taking it.
    if (m_line[0] != '\0') return true;
    m_ar.UnreadString(m_line);
    return false;
}

const char* ViewRecordReader::After(const char* key) const {
    const size_t n = std::strlen(key);
    return std::strncmp(m_line, key, n) == 0 ? m_line + n : nullptr;
}

bool ViewRecordReader::HexAfter(const char* key, int* value) const {
    const char* rest = After(key);
    unsigned int number = 0;
    // "%2x" reads at most two hex digits, so "1f7" after the key gives 0x1f (31), and no hex digit
    // at all fails.
    if (!rest || std::sscanf(rest, "%2x", &number) != 1) return false;
    *value = int(number);
    return true;
}

bool ViewRecordReader::IndexAddress(const char* key, int* address) const {
    // The file's name, not its folders: a workspace in a folder named with
    // "vts" still brings its devices.
    const std::string name = m_ar.GetFile() ? m_ar.GetFile()->GetFileName() : std::string();
    return name.find("vts") == std::string::npos && HexAfter(key, address);
}

namespace viewrecord {

void WriteIndex(CArchive& ar, const char* key, int address) {
    char line[64];
    std::snprintf(line, sizeof(line), "%s%02x\n", key, address);
    ar.WriteString(line);
}

std::string NameKey(bool output, int channel, bool twoDigits) {
    char key[24];
    const char* format = twoDigits ? (output ? "OUT%02i_NAME=" : "IN%02i_NAME=") : (output ? "OUT%i_NAME=" : "IN%i_NAME=");
    std::snprintf(key, sizeof(key), format, channel);
    return key;
}

void WriteName(CArchive& ar, bool output, int channel, const char* name, bool twoDigits) {
    char line[96];
    std::snprintf(line, sizeof(line), "%s%8s\n", NameKey(output, channel, twoDigits).c_str(), name ? name : "");
    ar.WriteString(line);
}

void WriteControls(CArchive& ar, PanelControlTable* table) {
    PanelSave(table, ar);
    ar.WriteString("\n\n");
}

}  // namespace viewrecord
