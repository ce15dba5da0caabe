/*
 * Asks for a group address and a name and writes both through the caller's pointers. ShowModal
 * fills the request and hands it to Zeigen, which keeps it in m_pAnfrage while the dialog is
 * shown. The OK handler reads the edits from there, has StringToGrpAdr parse the address and sets
 * m_nModalResult, from which Zeigen decides whether to end or to show the same request again.
 */
#include "TDlgLinkToGrpAdr.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "SysUtils.h"

namespace KavConfig {

namespace {

// A whole decimal number; false for anything else.
bool GanzeZahl(const AnsiString& s, long long& n)
{
    // The default doubles as the error mark, so this one value would itself count as no number; it
    // lies far outside the ranges tested later.
    const long long nKein = -0x7FFFFFFFFFFFFFFFLL;
    n = StrToInt64Def(s, nKein);
    return n != nKein;
}

} // namespace

TDlgLinkToGrpAdr::TDlgLinkToGrpAdr(void* pOwner, bool bDreiStufen, short* pMain, short* pMiddle, short* pSub,
                                   AnsiString* pName, const AnsiString& sVorschlag)
    : m_pOwner(pOwner), m_bDreiStufen(bDreiStufen), m_pMain(pMain), m_pMiddle(pMiddle), m_pSub(pSub), m_pName(pName),
      m_sVorschlag(sVorschlag)
{
    LOGFKT("TDlgLinkToGrpAdr::TDlgLinkToGrpAdr");
    if (!m_pMain || !m_pMiddle || !m_pSub || !m_pName)
        throw Exception("TDlgLinkToGrpAdr: no variable for the answer");
}

int TDlgLinkToGrpAdr::MyLastDelimiter(const AnsiString& sText, const AnsiString& sTrennerListe)
{
    LOGFKT("TDlgLinkToGrpAdr::MyLastDelimiter");
    const std::string& s = sText.str();
    // The loop runs over the delimiters, not the text, so list order beats position: "1/2.3" gives
    // 2 for the slash although the dot at 4 stands further right.
    for (char c : sTrennerListe.str())
    {
        const std::size_t nPos = s.rfind(c);
        if (nPos != std::string::npos)
            return static_cast<int>(nPos) + 1;
    }
    return 0;
}

bool TDlgLinkToGrpAdr::StringToGrpAdr(const AnsiString& sText, bool bDreiStufen, short& nMain, short& nMiddle,
                                      short& nSub)
{
    LOGFKT("TDlgLinkToGrpAdr::StringToGrpAdr");
    bool bGueltig = true;
    AnsiString s = sText;
    int p = MyLastDelimiter(s, pszTrenner);
    long long nLast = 0;
    // Parsing goes from the right: "1/2/3" gives p = 4, last part 3 and the rest "1/2", then 2 and
    // the rest "1". Without a delimiter the whole text is the last part and nothing is left for
    // the main number, so the address is refused.
    bGueltig = GanzeZahl(s.SubString(p + 1, s.Length() - p), nLast) && bGueltig;
    s = s.SubString(1, p > 0 ? p - 1 : 0);
    long long nMid = 0;
    if (bDreiStufen)
    {
        p = MyLastDelimiter(s, pszTrenner);
        bGueltig = GanzeZahl(s.SubString(p + 1, s.Length() - p), nMid) && bGueltig;
        s = s.SubString(1, p > 0 ? p - 1 : 0);
    }
    long long nM = 0;
    bGueltig = GanzeZahl(s, nM) && bGueltig;
    bGueltig = bGueltig && nM >= 0 && nM <= 15;
    if (bDreiStufen)
        bGueltig = bGueltig && nMid >= 0 && nMid <= 7 && nLast >= 0 && nLast <= 255;
    else
        bGueltig = bGueltig && nLast >= 0 && nLast <= 2047;
    if (!bGueltig)
    {
        MessageBox(nullptr, "Ung\xFCltige Gruppenadresse", "Fehler", MB_OK);
        return false;
    }
    // The results are written after all the tests, so a refused address leaves them untouched.
    nMain = static_cast<short>(nM);
    if (bDreiStufen)
    {
        nMiddle = static_cast<short>(nMid);
        nSub = static_cast<short>(nLast);
    }
    else
    {
        // Sub 300 becomes middle 1 and sub 44; the highest, 2047, gives 7 and 255, so the middle
        // part stays within 0 to 7.
        nMiddle = static_cast<short>(nLast >> 8);
        nSub = static_cast<short>(nLast & 255);
    }
    return true;
}

void TDlgLinkModell::BtnAbbrechenClick()
{
    LOGFKT("TDlgLinkModell::BtnAbbrechenClick");
    m_nModalResult = mrCancel;
}

int TDlgLinkModell::Zeigen(TUserDialogRequest& Anfrage)
{
    LOGFKT("TDlgLinkModell::Zeigen");
    Anfrage.pModel = this;
    for (;;)
    {
        m_pAnfrage = &Anfrage;
        // Reset for each round, so that a result from an earlier showing cannot end this one.
        m_nModalResult = 0;
        const int nAntwort = UserDialogs().Show(Anfrage);
        m_pAnfrage = nullptr;
        if (m_nModalResult == mrOk)
            return mrOk;
        // The face kept the dialog open, or could not: only a refused OK that ended the dialog
        // brings it back; every other end is Cancel.
        if (m_nModalResult != 0 || !OkPressed() || nAntwort == mrOk)
            return mrCancel;
    }
}

int TDlgLinkToGrpAdr::ShowModal()
{
    LOGFKT("TDlgLinkToGrpAdr::ShowModal");
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = "Mit Gruppenadresse verbinden";
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.nDefaultAnswer = mrCancel;
    a.SetField("LabelInfo", "Bitte neue oder existierende\nGruppenadresse eingeben:");
    a.SetField("LabelAdresse", "Adresse");
    a.SetField("LabelName", "Name");
    a.SetField("EditGrpAdr", m_sVorschlag);
    a.SetField("EditGrpAdrName", "");
    a.SetField("KeyFilter", AnsiString("0123456789") + pszTrenner);
    a.SetField("BtnOk", GetKavText(9049));
    a.SetField("BtnAbbrechen", GetKavText(9050));
    return Zeigen(a);
}

int TDlgLinkToGrpAdr::OkHandler()
{
    LOGFKT("TDlgLinkToGrpAdr::OkHandler");
    if (m_pAnfrage == nullptr)
        return 0;
    // The name is taken over after the address has been accepted, never with a refused one.
    if (!StringToGrpAdr(m_pAnfrage->Field("EditGrpAdr"), m_bDreiStufen, *m_pMain, *m_pMiddle, *m_pSub))
        return 0;
    *m_pName = m_pAnfrage->Field("EditGrpAdrName");
    m_nModalResult = mrOk;
    return mrOk;
}

} // namespace KavConfig
