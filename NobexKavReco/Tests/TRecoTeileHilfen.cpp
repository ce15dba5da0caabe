/*
 * Gives tests a simulated panel image and ways to look at what was reconstructed from it. Each
 * area holds its bytes in a vector, and a reader over a stream copy of them is built on demand and
 * dropped at the next write. The bank fills the areas with a quiet default state and lends the
 * object managers one shared database and error list. Tests set bytes first, then fetch readers or
 * managers, and finally check the records, the shown error lines or a record's fields as text.
 */
#include "TRecoTeileHilfen.h"

#include "AnsiString.h"
#include "TUserDialog.h"

#include <sstream>

namespace RecoTest {

// dwEnde is inclusive, hence the + 1: 0x7B06 to 0x7B06 + 63 gives 64 bytes.
TTestBereich::TTestBereich(std::uint32_t dwStart, std::uint32_t dwEnde, bool bLowByteFirst)
    : m_dwStart(dwStart), m_dwEnde(dwEnde), m_bLowByteFirst(bLowByteFirst), m_ab(dwEnde - dwStart + 1, 0xFF)
{
}

// An address past the end throws std::out_of_range through at(); one below the start wraps to a
// huge index and throws as well.
void TTestBereich::Setze(std::uint32_t dwAdresse, std::vector<std::uint8_t> Bytes)
{
    for (std::size_t i = 0; i < Bytes.size(); ++i)
        m_ab.at(dwAdresse - m_dwStart + i) = Bytes[i];
    // The next Leser() call must copy the new bytes, so a pointer fetched before this write is
    // dangling and has to be fetched again.
    m_pLeser.reset();
}

// Writes the low byte first whatever m_bLowByteFirst says: 120 is stored as 78 00.
void TTestBereich::SetzeWort(std::uint32_t dwAdresse, std::uint16_t w)
{
    Setze(dwAdresse, {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
}

void TTestBereich::SetzeText(std::uint32_t dwAdresse, const std::string& sUtf8)
{
    const AnsiString s = Ansi(sUtf8);
    std::vector<std::uint8_t> v(s.str().begin(), s.str().end());
    v.push_back(0);
    Setze(dwAdresse, v);
}

NobexRecoBase::TRecoDataManagament* TTestBereich::Leser()
{
    if (!m_pLeser)
    {
        // The reader works on m_s, not on m_ab, so the stream is refilled before each new reader.
        m_s.Clear();
        m_s.WriteBuffer(m_ab.data(), static_cast<int>(m_ab.size()));
        m_pLeser = std::make_unique<NobexRecoBase::TRecoDataManagament>(&m_s, m_dwStart, m_dwEnde, 0, m_bLowByteFirst);
    }
    return m_pLeser.get();
}

TRecoTeileBank::TRecoTeileBank()
{
    // Object table: 120 objects of type code 7 (one byte), RAM positions 0x50 + n.
    UserSoftware.SetzeWort(dwObjekte, 120);
    // The entries follow the two-byte count, 8 bytes each, so the table takes 2 + 120 * 8 = 962
    // bytes, the size Objekte() uses. The last position is 0x50 + 119 = 0xC7 and still fits one
    // byte.
    for (std::uint32_t n = 0; n < 120; ++n)
        UserSoftware.Setze(dwObjekte + 2 + 8 * n,
                           {static_cast<std::uint8_t>(0x50 + n), 0x00, 0, 0, 0x00, 0, 0x5C, 0x07});
    TasterAllgemein.Setze(0, {0x1B, 0x08, 0x00});
    for (std::uint32_t t = 0; t < 8; ++t)
        Tasten.Setze(14 * t + 1, {0x00});
    Szenen.Setze(0, {0, 0, 0, 0});
    for (std::uint32_t k = 0; k < 8; ++k)
        Flash.Setze(0x11132 + 8 * k, {0x00});
    for (std::uint32_t n = 0; n < 12; ++n)
        Flash.Setze(0x122B1 + 26 * n + 1, {0, 0, 0});
}

NobexRecoBase::TRecoObjectManagement* TRecoTeileBank::Objekte()
{
    if (!m_pObjekte)
    {
        const std::uint8_t abGa[] = {0x01, 0x11, 0x05};
        m_sGa.WriteBuffer(abGa, sizeof abGa);
        m_pGa = std::make_unique<NobexRecoBase::TRecoDataManagament>(&m_sGa, 0x116, 0x118, 0, false);
        std::vector<std::uint8_t> vb(2050, 0xFF);
        vb[0] = vb[1] = 0;
        m_sVb.WriteBuffer(vb.data(), static_cast<int>(vb.size()));
        m_pVb = std::make_unique<NobexRecoBase::TRecoDataManagament>(&m_sVb, 0x7000, 0x7000 + 2049, 0, true);
        // The table is taken over once, on the first call; set its bytes in UserSoftware before
        // that, as later calls return the same manager.
        UserSoftware.Leser()->GetMemoryBlock(dwObjekte, 962, &m_sOb);
        m_pOb = std::make_unique<NobexRecoBase::TRecoDataManagament>(&m_sOb, dwObjekte, dwObjekte + 961, 0, true);
        m_pObjekte = std::make_unique<NobexRecoBase::TRecoObjectManagement>(
            m_pOb.get(), m_pGa.get(), m_pVb.get(), &Db, &Fehler, dwObjekte, 2, 8, 6, 7, true, 0, 2, 4, 4, 0, true, 2,
            4, 2);
        m_pObjekte->SetObjectNrOffset(1000);
    }
    return m_pObjekte.get();
}

NobexRecoBase::TRecoObjectManagement* TRecoTeileBank::ObjekteVerweigert()
{
    if (!m_pObjekteVerweigert)
        m_pObjekteVerweigert = std::make_unique<NobexRecoBase::TRecoObjectManagement>(
            nullptr, nullptr, nullptr, &Db, &Fehler, dwObjekte, 2, 8, 6, 7, true, 0, 2, 4, 4, 0, true, 2, 4, 2);
    return m_pObjekteVerweigert.get();
}

// Looks at handles 1 to 1999 and skips unused ones. The pointers still belong to Db.
std::vector<NobexBasic::TDatenStruktur*> TRecoTeileBank::Saetze()
{
    std::vector<NobexBasic::TDatenStruktur*> v;
    for (int h = 1; h < 2000; ++h)
        if (NobexBasic::TDatenStruktur* p = Db.GetByHandle(h))
            v.push_back(p);
    return v;
}

std::vector<NobexBasic::TDatenStruktur*> TRecoTeileBank::Saetze(int nTyp)
{
    std::vector<NobexBasic::TDatenStruktur*> v;
    for (auto* p : Saetze())
        if (p->Typ == nTyp)
            v.push_back(p);
    return v;
}

// With duplicate names the lowest handle wins; without a match the result is nullptr.
NobexBasic::TDatenStruktur* TRecoTeileBank::Objekt(const std::string& sNameUtf8)
{
    for (auto* p : Saetze(806))
        if (p->Name == Ansi(sNameUtf8))
            return p;
    return nullptr;
}

std::vector<std::string> TRecoTeileBank::FehlerZeilen(TScriptedDialogsGuard& Dialogs)
{
    Dialogs->Expect(IDOK, "Rekonstruktion");
    // Comparing the count before and after tells a new box from one shown earlier in the test.
    const std::size_t nVorher = Dialogs->Shown().size();
    Fehler.ShowErrors();
    const auto shown = Dialogs->Shown();
    std::vector<std::string> v;
    if (shown.size() == nVorher)
    {
        // No box: the list is empty; the queued answer is not needed.
        Dialogs.Face().Reset();
        return v;
    }
    const std::string s = AnsiToUtf8(shown.back().sText);
    const std::string sKopf = "\r\n \r\n";
    std::size_t p = s.find(sKopf);
    if (p == std::string::npos)
        return v;
    p += sKopf.size();
    // A closing line break adds no empty entry: "A\r\nB\r\n" gives A and B, because p then equals
    // the text's size.
    while (p < s.size())
    {
        const std::size_t e = s.find("\r\n", p);
        v.push_back(s.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos)
            break;
        p = e + 2;
    }
    return v;
}

std::vector<std::uint8_t> HexBytes(const std::string& s)
{
    std::string sText = s;
    for (char& c : sText)
        if (c == ';')
            c = ' ';
    std::istringstream in(sText);
    std::vector<std::uint8_t> v;
    std::string t;
    while (in >> t)
    {
        const auto x = t.find('x');
        // The count is decimal and the repeated byte is the next token, so "3x FF" needs its
        // space. Bytes take no 0x prefix: "0x1B" would count as zero repeats and swallow the token
        // after it.
        if (x != std::string::npos && x > 0)
        {
            std::string b;
            in >> b;
            v.insert(v.end(), std::stoul(t.substr(0, x)), static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
        }
        else
            v.push_back(static_cast<std::uint8_t>(std::stoul(t, nullptr, 16)));
    }
    return v;
}

std::string FelderText(const NobexBasic::TDatenStruktur& d)
{
    // The fixed order gives each field a constant place in the text, so a whole record can be
    // compared as one string.
    const int* ap[] = {&d.Param1,  &d.Param2,  &d.Param3,  &d.Param4,  &d.Param5,  &d.Param6,  &d.Param7,
                       &d.Param8,  &d.Param9,  &d.Param10, &d.Param11, &d.Param12, &d.Param13, &d.Param14,
                       &d.Param15, &d.Param16, &d.Param17, &d.Param18, &d.Param19};
    std::string s = "P";
    for (const int* p : ap)
        s += " " + std::to_string(*p);
    s += " B";
    for (bool b : {d.Bool1, d.Bool2, d.Bool3, d.Bool4, d.Bool5, d.Bool6, d.Bool7, d.Bool8, d.Bool9, d.Bool10})
        s += b ? " 1" : " 0";
    return s;
}

} // namespace RecoTest
