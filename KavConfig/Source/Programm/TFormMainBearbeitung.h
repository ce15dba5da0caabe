// TFormMainBearbeitung: the editing and group-address commands of the main window (TFormMain) on the
// current project window and the current device instance: copy and paste through the private
// clipboard format, rename, add, delete, move, the tree view commands, jump to an object, reset to
// the defaults, the record check, memory optimisation, quick help; linking the selected object to a
// new group address or internal group address, creating and deleting internal group addresses,
// loading group addresses on demand, the tree nodes of new objects and addresses, and the physical
// address text to its word.
//
// Every command reads the current window, its selection (the list's while the list has the focus,
// else the tree's) and the device anew; without them it does nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "AnsiString.h"

namespace NobexBasic {
class TDataBasis;
}
namespace NobexUlvoEts {
class TUlvoGrpAdrBasis;
}

namespace KavConfig {

class TDMKav;
class TDeviceInstanzKav;
class TFormMainKav;
class TFormVerw;
class TFormVerwKav;

class TFormMainBearbeitung
{
public:
    using TDataBasis = NobexBasic::TDataBasis;

    explicit TFormMainBearbeitung(TFormMainKav& Main) : m_Main(Main) {}

    // The data module's actions of these commands run them (the main window calls this once).
    void BindeAktionen(TDMKav& DM);

    // --- Editing commands.
    void TreeCollapseAll();
    void TreeExpandAll();
    void TreeExpand();
    void TreeCollapse();
    void Kopieren();
    void Einfuegen();
    void ResetAktDevInst();
    void StartQuickHelp();
    void RenameNode();
    void AddData(short nTyp);
    // The selection is collected first; each object is deleted only while it is still an object of
    // the device (deleting a gate takes its selected input with it); the first refusal ends it.
    void DeleteData();
    void MoveNodeUpDown(bool bAbwaerts);
    void JumpToObject();
    void DeactivateActiveGridCell();
    void CheckDatensaetze();
    void OptimizeMemory();
    // A new project window (made by fnNeuesFenster with the main window as host) as a further view of
    // the current one, with the current device; nothing without a maker (headless).
    void CreateFormVerw(const std::function<TFormVerwKav*(bool bMitHost)>& fnNeuesFenster);
    // The hidden menu item "test" (Ctrl+F5): the current window rebuilds its tree from the device.
    void test1Click();

    // --- Group-address commands.
    bool LadeGruppenAdressen(TDataBasis* pKnoten);
    // bMitObjekt: the selected communication object is linked (action ALinkObjToGrpAdr); without,
    // the address is only created (action ACreateGrpAdr).
    void CreateDlgLinkToGrpAdr(bool bMitObjekt);
    void CreateDlgLinkInternGrpAdr();
    void CreateInternGrpAdr();
    void DeleteInternGrpAdr();
    bool MakeNode(TDataBasis* pParent, TDataBasis* pObjekt, bool bSichtbar);
    void CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain, NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                 NobexUlvoEts::TUlvoGrpAdrBasis* pSub);
    void UpdateEtsObjectNames();
    // "area.line.device" -> area << 12 | line << 8 | device; 0 for a text that is not three numbers
    // or a part outside 0 to 15 (area, line) or 0 to 255 (device).
    static std::uint16_t MergeGrpAdrStringToWord(const AnsiString& sText);

    // Destroys a project window (the program owns its windows); the window leaves the main window's
    // list through WM_USER_FORMVERWDESTROY.
    std::function<void(TFormVerw*)> FensterZerstoeren;

private:
    TFormVerwKav* Fenster() const;
    TDeviceInstanzKav* Geraet() const;
    TDataBasis* Auswahl(int nIndex) const;
    // Shows the last system error with the step's name; nothing without an error code.
    void DisplayLastError(const char* sSchritt) const;

    TFormMainKav& m_Main;
};

} // namespace KavConfig
