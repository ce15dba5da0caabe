// The host message numbers and the two names of the request record's fields.
#include <gtest/gtest.h>

#include "NobexHostMessages.h"

namespace {

using namespace NobexBasic;

// One row of the number table: the constant's name as text, its value from the header and the
// number written out here by hand.
struct TNummer
{
    const char* pszName;
    UINT nWert;
    UINT nErwartet;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure message
// instead of the bytes of the struct.
void PrintTo(const TNummer& Fall, std::ostream* pOut) { *pOut << Fall.pszName; }

class HostMessageNumber : public testing::TestWithParam<TNummer>
{
};

// Compares the header's value with the literal in the table, so renumbering a message in the
// header alone makes its case fail.
TEST_P(HostMessageNumber, HasTheNumberOfItsMeaning)
{
    EXPECT_EQ(GetParam().nWert, GetParam().nErwartet);
}

// The # operator takes the argument as it is spelled, so the case carries the constant's name even
// if that constant is itself a macro.
#define ZEILE(name, nummer) TNummer{#name, name, nummer}

// Two numbers appear under two names each: 1130 for WM_USER_SETMODIFIED and WM_USER_DATACHANGED,
// 1164 for WM_USER_GETDATENSATZBYHANDLE and WM_USER_GETDATENSATZ. The lambda therefore builds the
// test name from the constant's name, since GoogleTest needs unique names within a suite. A new
// message gets its own row here.
INSTANTIATE_TEST_SUITE_P(
    AllNames, HostMessageNumber,
    testing::Values(
        ZEILE(WM_USER_GETDATAPOINTER, 1125), ZEILE(WM_USER_AKTUALISIEREANSICHT, 1126),
        ZEILE(WM_USER_GETNEBENDATENSATZ, 1127), ZEILE(WM_USER_DELETEDS, 1128),
        ZEILE(WM_USER_DELETENEXTDATENSATZ, 1129), ZEILE(WM_USER_SETMODIFIED, 1130), ZEILE(WM_USER_DATACHANGED, 1130),
        ZEILE(WM_USER_GETHANDLEMANAGER, 1131), ZEILE(WM_USER_TIMEOUTSTART, 1132),
        ZEILE(WM_USER_USERDEVICEMESSAGE, 1133), ZEILE(WM_USER_OBJECTTOGRID, 1134), ZEILE(WM_USER_LOADCOLOR, 1135),
        ZEILE(WM_USER_SETACTIVECELL, 1136), ZEILE(WM_USER_LOADSIZE, 1137), ZEILE(WM_USER_UPDATETREENAMES, 1138),
        ZEILE(WM_USER_CHARTABCLOSED, 1139), ZEILE(WM_USER_DEVICECOMMAND, 1144), ZEILE(WM_USER_LINKTOSUBGROUP, 1145),
        ZEILE(WM_USER_UNLINKTOSUBGROUP, 1146), ZEILE(WM_USER_PROGRESSSTOP, 1147), ZEILE(WM_USER_GETGRPADRNR, 1148),
        ZEILE(WM_USER_GETGRPADRNRASZAHL, 1149), ZEILE(WM_USER_SETGRPADRSENDEND, 1150),
        ZEILE(WM_USER_RESETGRPADRSENDEND, 1151), ZEILE(WM_USER_OBJEKTFLAG, 1152),
        ZEILE(WM_USER_OPENDLGGRPADRTOOBJECT, 1153), ZEILE(WM_USER_FORMVERWCREATE, 1154),
        ZEILE(WM_USER_FORMVERWDESTROY, 1155), ZEILE(WM_USER_FORMVERWACTIVATE, 1156),
        ZEILE(WM_USER_ABGLEICHFORMVERW, 1157), ZEILE(WM_USER_GETPHYSADR, 1158),
        ZEILE(WM_USER_CHECKDATENSTRUKTUR, 1160), ZEILE(WM_USER_DATENTRANSPORT, 1161),
        ZEILE(WM_USER_DELETEZELLENKOMPONENTE, 1162), ZEILE(WM_USER_AKTUALISIEREANDERE, 1163),
        ZEILE(WM_USER_GETDATENSATZBYHANDLE, 1164), ZEILE(WM_USER_GETDATENSATZ, 1164), ZEILE(WM_USER_TREEUPDATE, 1165),
        ZEILE(WM_USER_UPDATEICON, 1166), ZEILE(WM_USER_LADEGRUPPENADRESSEN, 1167),
        ZEILE(WM_USER_OPENPROJEKTIERUNGSFENSTER, 1168), ZEILE(WM_USER_SETSTATUSBAR, 1169),
        ZEILE(WM_USER_LINKTOINTERNGROUP, 1172), ZEILE(WM_USER_TREESORT, 1173), ZEILE(WM_USER_RESSOURCENCHANGED, 1174),
        ZEILE(WM_USER_GETHIGHACCESS, 1176), ZEILE(WM_USER_SETOBJFKTTODATA, 1182), ZEILE(WM_USER_FOCUSCONTROL, 1183),
        ZEILE(WM_USER_PREVIEWMESSAGE, 1184), ZEILE(WM_USER_SETCHARTABWINDOW, 1185),
        ZEILE(WM_USER_UPDATEPREVIEWCHARDATA, 1186), ZEILE(WM_USER_SELECTNODE, 1195),
        ZEILE(WM_USER_MODIFYE2IMEMORYDATA, 1200), ZEILE(WM_USER_FINDOBJECT, 1201),
        ZEILE(WM_USER_SETMODALCHARTABWINDOW, 1205), ZEILE(WM_USER_GLOBALPARAMETERINITDATA, 1207),
        ZEILE(WM_USER_GETSHOWGLOBALPARAMETERTAG, 1208), ZEILE(WM_USER_PROGRESSSTOPEX, 1209)),
    [](const testing::TestParamInfo<TNummer>& Info) { return std::string(Info.param.pszName); });

#undef ZEILE

// The device instance reads with the second set of names what the senders filled with the first.
TEST(HostRequestRecord, SecondNamesReachTheSameFields)
{
    // Each field gets a different value where its type allows, so an accessor bound to the wrong
    // field shows up: nValue() must give the 23 of nHandle2, not the 1 of nValue1.
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = 17;
    Anfrage.nHandle2 = 23;
    Anfrage.nValue1 = 1;
    Anfrage.nValue2 = 3050;
    Anfrage.nValue3 = -100;
    Anfrage.bValue = 1;
    EXPECT_EQ(Anfrage.nSenderHandle(), 17);
    EXPECT_EQ(Anfrage.nValue(), 23);
    EXPECT_EQ(Anfrage.nParam1(), 1);
    EXPECT_EQ(Anfrage.nParam2(), 3050);
    EXPECT_EQ(Anfrage.nParam3(), -100);
    EXPECT_EQ(Anfrage.bFlag(), 1);

    // The accessors return references and can be assigned through; 3060 written by nParam2() must
    // arrive in nValue2.
    Anfrage.pSender() = nullptr;
    Anfrage.nParam2() = 3060;
    EXPECT_EQ(Anfrage.nValue2, 3060);

    // A copy is independent: the second names are functions, not references into the original.
    tagWmUserDevice Kopie = Anfrage;
    // Writing 9 through the copy must leave the 1 in the original. Reference members would be
    // bound to the original's fields by a default copy and would fail here.
    Kopie.nParam1() = 9;
    EXPECT_EQ(Anfrage.nValue1, 1);
    EXPECT_EQ(Kopie.nValue1, 9);
}

} // namespace
