#include "TDlgDarstellungZeilen.h"

#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "SysUtils.h"

namespace KavConfig {

TDlgDarstellungZeilen::TDlgDarstellungZeilen(void* pOwner, std::uint8_t* pDarstellung, bool bShowQuickHelpIndex,
                                             const AnsiString& sRtfHilfe)
    : m_pOwner(pOwner), m_pDarstellung(pDarstellung), m_bShowQuickHelpIndex(bShowQuickHelpIndex), m_sRtfHilfe(sRtfHilfe)
{
    if (m_pDarstellung == nullptr)
        throw Exception("TDlgDarstellungZeilen: no presentation");
}

TUserDialogRequest TDlgDarstellungZeilen::Anfrage() const
{
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = "Zeilenanordnung";
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.SetField("Darstellung", IntToStr(*m_pDarstellung));
    for (int i = 1; i <= 6; ++i)
        a.SetField("RbtnDarstellung" + IntToStr(i), "Zeilenanordnung " + IntToStr(i));
    a.SetField("BtnOk", GetKavText(9049));
    a.SetField("BtnAbbrechen", GetKavText(9050));
    a.SetField("ShowQuickHelpIndex", m_bShowQuickHelpIndex ? "1" : "0");
    a.SetField("HelpFile", m_sRtfHilfe);
    return a;
}

int TDlgDarstellungZeilen::ShowModal()
{
    for (;;)
    {
        TUserDialogRequest a = Anfrage();
        if (UserDialogs().Show(a) != mrOk)
            return mrCancel;
        const int nWahl = StrToIntDef(a.Field("Darstellung"), -1);
        if (nWahl < 0 || nWahl > 5 || nWahl == *m_pDarstellung)
            continue;
        if (MessageBox(static_cast<HWND>(m_pOwner), GetKavText(9385), GetKavText(9001), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
        {
            *m_pDarstellung = static_cast<std::uint8_t>(nWahl);
            return mrOk;
        }
    }
}

} // namespace KavConfig
