// Tests of the module test host: what the module host and the device instance answer for the module
// objects. The real host must behave the same.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "TFunktionBasisTestHilfe.h"

using namespace TsTest;

namespace {

// One class covers the type numbers that the tests need: the fixture makes 6356, and
// DataTransportCodes adds 6354 and 6353 to show that the host's answer depends on the type.
class TObjekt : public TDataBasis
{
public:
    TObjekt(void* pHost, int nTyp) : TDataBasis(pHost, nSystem, 1, "Objekt", 0), m_nTyp(nTyp) {}
    int GetTyp() const override { return m_nTyp; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 0; }

private:
    int m_nTyp;
};

class TModulTestHostTest : public TModulTest
{
protected:
    // Uebernehme receives the unique_ptr, so the fixture holds a plain pointer that it must not
    // delete.
    TModulTestHostTest() { pTaste = Host.Kav().Uebernehme(std::make_unique<TObjekt>(Host.Host(), 6356)); }

    // SendMessage returns only when the host has handled the request, so the address of a local
    // structure may travel in lParam. The ask flag goes into nValue4 alone; nValue3 and bValue
    // keep their initial values.
    LRESULT Code3(int nVariante, int nDon, bool bAbfrage)
    {
        tagWmUserDevice a;
        a.nHandle = pTaste->GetHandle();
        a.bCode = 3;
        a.pObject = pTaste;
        a.nValue1 = nVariante;
        a.nValue2 = nDon;
        a.nValue4 = bAbfrage ? 1 : 0;
        return SendMessage(Host.Handle(), WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&a));
    }
    // The list is taken by value, so a test can pass a braced list, and the copy lives until
    // SendMessage has returned.
    LRESULT Code54(std::list<tagRecModifyObject> lst)
    {
        tagWmUserDevice a;
        a.bCode = 54;
        a.pObject = pTaste;
        a.pData = &lst;
        return SendMessage(Host.Handle(), WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&a));
    }
    // pData travels untyped, so its real type must fit the code: an AnsiString that receives the
    // name for 15, a std::list<int> of DON numbers for 17. Code 18 passes null and carries the new
    // name in sText.
    LRESULT DatenTransport(std::uint8_t bCode, TDataBasis* pSender, void* pData, const AnsiString& sText = "")
    {
        tagRecDatenTransport a;
        a.nHandle = pSender->GetHandle();
        a.bCode = bCode;
        a.pObject = pSender;
        a.pData = pData;
        a.sText = sText;
        return SendMessage(Host.Handle(), WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&a));
    }
    static tagRecModifyObject Eintrag(int nDon, int nVariante)
    {
        tagRecModifyObject o;
        o.wEtsObjektNr = static_cast<std::int16_t>(nDon);
        o.nFunktion = nVariante;
        return o;
    }
    // Keeps the order in which the host lists the objects; the tests compare that order too, as in
    // {31, 8}.
    std::vector<int> Identifier()
    {
        std::vector<int> lst;
        for (const auto* k : Host.Kav().KommObjekteVon(pTaste->GetHandle()))
            lst.push_back(k->nIdentifier);
        return lst;
    }

    TObjekt* pTaste = nullptr;
};

TEST_F(TModulTestHostTest, Code3MakesExactlyTheVariantsObjects)
{
    EXPECT_EQ(Code3(2, 300, false), 1);
    EXPECT_EQ(Identifier(), (std::vector<int>{31, 8}));
    const auto* pDimmen = Host.Kav().FindeKommObjekt(pTaste->GetHandle(), 8);
    EXPECT_EQ(pDimmen->sName, "Taste 3");
    EXPECT_EQ(pDimmen->sFunktionsName, "Dimmen");
    EXPECT_EQ(pDimmen->eObjektTyp, 4);
    EXPECT_TRUE(pDimmen->fKommunikation && pDimmen->fUebertragen && !pDimmen->fSchreiben);
    EXPECT_EQ(Host.VarianteVon(pTaste->GetHandle(), 300), 2);

    // A change of variant replaces the set: 31 and 8 go, 11 and 12 come. Variant 0 then removes
    // these without a successor and still answers 1.
    EXPECT_EQ(Code3(3, 300, false), 1);
    EXPECT_EQ(Identifier(), (std::vector<int>{11, 12}));
    EXPECT_EQ(Code3(0, 300, false), 1);
    EXPECT_TRUE(Identifier().empty());
    EXPECT_EQ(Host.VarianteVon(pTaste->GetHandle(), 300), 0);

    EXPECT_EQ(Code3(1, 999, false), 0);  // no rows
    // Rockers have no variant 10: every row goes.
    EXPECT_EQ(Code3(1, 2200, false), 1);
    // A DON that has rows, but none for the variant, is cleared and answered with 1. DON 999 above
    // has no rows at all and is answered with 0.
    EXPECT_EQ(Code3(10, 2200, false), 1);
    EXPECT_TRUE(Identifier().empty());
}

TEST_F(TModulTestHostTest, Code3AsksBeforeALinkedObjectGoes)
{
    // ASSERT, because the next line dereferences object 3, which exists only if variant 1 was
    // made.
    ASSERT_EQ(Code3(1, 100, false), 1);
    Host.Kav().FindeKommObjekt(pTaste->GetHandle(), 3)->bVerknuepft = true;
    EXPECT_EQ(Code3(2, 100, false), 1);  // no question without the flag
    Host.Kav().FindeKommObjekt(pTaste->GetHandle(), 31)->bVerknuepft = true;
    // One question, the panel's host's, however many linked objects the change touches.
    Dialogs->Expect(IDNO, "Bestätigen"_ansi, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"_ansi);
    // The refused question leaves everything as it was: answer 0 and still variant 2. The same
    // request answered with IDYES goes through below.
    EXPECT_EQ(Code3(3, 100, true), 0);
    EXPECT_EQ(Host.VarianteVon(pTaste->GetHandle(), 100), 2);
    Dialogs->Expect(IDYES, "Bestätigen"_ansi);
    EXPECT_EQ(Code3(3, 100, true), 1);
    EXPECT_EQ(Host.VarianteVon(pTaste->GetHandle(), 100), 3);
}

TEST_F(TModulTestHostTest, Code54ChecksTheObjectsAgainstTheLimit)
{
    EXPECT_EQ(Code54({}), 0);
    EXPECT_EQ(Code54({Eintrag(999, 1)}), 0);
    // With a limit of 1, variant 1 of DON 100 fits with its one object, while variant 2 needs two
    // (31 and 8) and is refused.
    Host.SetMaxKommObjekte(1);
    EXPECT_EQ(Code54({Eintrag(100, 1)}), 1);
    EXPECT_EQ(Code54({Eintrag(100, 2)}), 0);
    ASSERT_EQ(Code3(1, 100, false), 1);
    EXPECT_EQ(Code54({Eintrag(100, 4)}), 1);  // the switching object goes, the value object comes
    // The entries of a list are counted together: DON 100 keeps its one object, and what 1810 adds
    // exceeds the limit of 1.
    EXPECT_EQ(Code54({Eintrag(100, 1), Eintrag(1810, 1)}), 0);
    ASSERT_EQ(Host.Aufrufe(54).size(), 6u);
    EXPECT_EQ(Host.Aufrufe(54)[5].lstObjekte.size(), 2u);
    EXPECT_EQ(Host.Aufrufe(54)[5].nAntwort, 0);
}

TEST_F(TModulTestHostTest, ScriptedAnswerRefusesWithoutActing)
{
    Host.SkriptUserDevice(3, 0);
    EXPECT_EQ(Code3(1, 100, false), 0);
    EXPECT_TRUE(Identifier().empty());
    // A scripted answer other than 0 replaces the usual 1 but does not stop the work: 7 comes back
    // and object 3 is made. The script serves one request, as the 0 above no longer applies here.
    Host.SkriptUserDevice(3, 7);
    EXPECT_EQ(Code3(1, 100, false), 7);
    EXPECT_EQ(Identifier(), std::vector<int>{3});
}

TEST_F(TModulTestHostTest, DataTransportCodes)
{
    auto* pSperren = Host.Kav().Uebernehme(std::make_unique<TObjekt>(Host.Host(), 6354));
    AnsiString sName = "alt";
    EXPECT_EQ(DatenTransport(15, pSperren, &sName), 1);
    EXPECT_EQ(sName, "Sperren");
    auto* pKnoten = Host.Kav().Uebernehme(std::make_unique<TObjekt>(Host.Host(), 6353));
    // A type without a name of its own gets 0, and the caller's string keeps its content.
    EXPECT_EQ(DatenTransport(15, pKnoten, &sName), 0);
    EXPECT_EQ(sName, "Sperren");

    EXPECT_EQ(DatenTransport(18, pTaste, nullptr, "Neu"), 1);  // no objects to rename: done
    ASSERT_EQ(Code3(2, 100, false), 1);
    EXPECT_EQ(DatenTransport(18, pTaste, nullptr, "Neu"), 1);
    EXPECT_EQ(Host.Kav().FindeKommObjekt(pTaste->GetHandle(), 8)->sName, "Neu");

    std::list<int> lstDons{100, 200};
    EXPECT_EQ(DatenTransport(17, pTaste, &lstDons), 1);
    // Without a linked object code 17 answered 1 and asked nothing. The link now brings up the
    // question, and IDNO turns the answer into 0.
    Host.Kav().FindeKommObjekt(pTaste->GetHandle(), 8)->bVerknuepft = true;
    Dialogs->Expect(IDNO, "Bestätigen"_ansi);
    EXPECT_EQ(DatenTransport(17, pTaste, &lstDons), 0);
    EXPECT_EQ(Host.Aufrufe().back().lstDons, (std::vector<int>{100, 200}));
}

TEST_F(TModulTestHostTest, ControllerOutputsFollowTheirRule)
{
    // 3200: four single PWM rows, then the three variants of the second circuit.
    const auto lst = Host.GetObjectList(pTaste->GetHandle(), pTaste, 3200, 5, false);
    // Four single rows and three variants make 7, so index 4 is the first row of the second
    // circuit and index 6 the last. ASSERT guards the std::next calls below.
    ASSERT_EQ(lst.size(), 7u);
    const auto& Fuenfte = std::next(lst.begin(), 4)->recObjekt;
    EXPECT_TRUE(Fuenfte.fNeu);
    EXPECT_EQ(Fuenfte.eIdentifier, 127);
    EXPECT_EQ(Fuenfte.sName, "Heizen (Regelkreis 2)");
    EXPECT_EQ(Fuenfte.sFunktionsName, "Schaltende Stellgroesse, EIS 1");
    EXPECT_EQ(std::next(lst.begin(), 6)->recObjekt.eObjektTyp, 8);
    EXPECT_EQ(Host.GetObjectList(0, nullptr, 3160, 0, false).size(), 12u);

    Host.SetHighAccess(false);
    EXPECT_EQ(SendMessage(Host.Handle(), WM_USER_GETHIGHACCESS, 0, 0), 0);
}

} // namespace
