/*
 * Runs the two preset dialogs and the commands built on them. The list dialog records in
 * thePresets which preset was picked and whether it is to be read or written. ChoosePresetFile
 * then turns that into a file name, and asks for a name through the save dialog when writing.
 * OnPresets reads or writes the workspace in the data folder. LoadPreset reads a preset by number
 * with no dialog.
 */
#include "app/presetdlg.h"

#include <cstdio>
#include <string>

#include "app/presets.h"
#include "app/vantorapp.h"
#include "dialogs_res.h"

// ---------------------------------------------------------------- Presets

BEGIN_MESSAGE_MAP(CSelPreset, CDialog)
    ON_LBN_DBLCLK(IDC_PRESET_LIST, OnOK)
    ON_BN_CLICKED(IDC_SAVE_AS_PRESET, OnSaveAs)
END_MESSAGE_MAP()

CSelPreset::CSelPreset(CWnd* parent) : CDialog(IDD_PRESETS, parent) {}

BOOL CSelPreset::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < PresetTable::kCount; ++i) {
        char number[16];
        // With "%1i" and i+1 the first line reads "1 - ", so list line n is preset index n-1, and
        // LB_GETCURSEL later yields that index directly.
        std::snprintf(number, sizeof(number), "%1i - ", i + 1);
        std::string line = number + thePresets.GetPresetLabel(i, FALSE);
        SendDlgItemMessage(IDC_PRESET_LIST, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    }
    // The dialog opens on the preset used last, so activating it again is one key.
    int line = thePresets.selected >= 0 ? thePresets.selected : 0;
    SendDlgItemMessage(IDC_PRESET_LIST, LB_SETCURSEL, WPARAM(line), 0);
    return TRUE;
}

// Both buttons end the dialog with IDOK, and the mode (0 read, 1 write) tells ChoosePresetFile
// which way to go. With nothing selected, LB_ERR (-1) reaches SelectPreset, which clears the
// choice, so nothing is done.
void CSelPreset::ChooseListed(int mode) {
    int line = int(SendDlgItemMessage(IDC_PRESET_LIST, LB_GETCURSEL));   // LB_ERR (-1): none
    thePresets.SelectPreset(line, mode);
    EndDialog(IDOK);
}

void CSelPreset::OnOK() { ChooseListed(0); }
void CSelPreset::OnSaveAs() { ChooseListed(1); }

// ---------------------------------------------------------------- Save as preset

CSavePreset::CSavePreset(CWnd* parent) : CDialog(IDD_SAVE_PRESET, parent) {}

BOOL CSavePreset::OnInitDialog() {
    CDialog::OnInitDialog();
    char number[16];
    std::snprintf(number, sizeof(number), "%i", thePresets.selected + 1);
    SetDlgItemText(IDC_PRESET_NUMBER, number);
    SendDlgItemMessage(IDC_PRESET_NAME, EM_LIMITTEXT, PRESET_NAME_MAX);
    // Asking for a blank label makes an empty preset start with an empty edit instead of the text
    // "<Empty>".
    SetDlgItemText(IDC_PRESET_NAME, thePresets.GetPresetLabel(thePresets.selected, TRUE).c_str());
    // The name is what the user came to type; the number only informs.
    HWND name = ::GetDlgItem(m_hWnd, IDC_PRESET_NAME);
    ::SetFocus(name);
    ::SendMessageA(name, EM_SETSEL, 0, -1);
    // FALSE because focus was set by hand above; TRUE would let the dialog move focus to its first
    // control instead.
    return FALSE;
}

void CSavePreset::OnOK() {
    // Only the name is read back: the number shows which preset is written.
    thePresets.nameToStore = GetDlgItemText(IDC_PRESET_NAME).substr(0, PRESET_NAME_MAX);
    CDialog::OnOK();
}

// ---------------------------------------------------------------- commands

void CVantorApp::OnPresets() {
    CSelPreset dlg;
    if (dlg.DoModal() != IDOK) return;
    std::string loadName, saveName;
    if (!thePresets.ChoosePresetFile(&loadName, &saveName)) return;
    if (!loadName.empty()) LoadWorkspace(PresetFilePath(loadName).c_str());
    if (!saveName.empty()) {
        BOOL stored = FALSE;
        StoreWorkspace(PresetFilePath(saveName).c_str(), &stored);
        // The typed name is taken only when the write reports success, so after a failed write the
        // preset keeps its old name.
        if (stored) thePresets.SetSelectedPresetName(thePresets.nameToStore);
    }
}

void CVantorApp::LoadPreset(int index) {
    if (index < 0 || index >= PresetTable::kCount) return;
    // Mode 0 also clears any write mode left by the preset dialog, so a preset key never opens the
    // save dialog.
    thePresets.SelectPreset(index, 0);
    std::string loadName;
    if (!thePresets.ChoosePresetFile(&loadName, nullptr) || loadName.empty()) return;
    LoadWorkspace(PresetFilePath(loadName).c_str());
}
