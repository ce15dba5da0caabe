/*
 * Creates a new device, copies its records into a table that starts from an empty stream, and
 * writes the table's bytes to a text file under /tmp.
 */
#include "KavConfigTestUmgebung.h"
#include "TDatenManager.h"
#include <fstream>
namespace KavConfigTest {
class ZZDump : public TEts2Test {};
TEST_F(ZZDump, Dump)
{
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    pInstanz->CopyStrukturDatenToDB(&Tabelle, nullptr);
    TMemoryStream Strom;
    Tabelle.WriteToStream(&Strom);
    std::ofstream("/tmp/neues_geraet.txt", std::ios::binary).write(static_cast<const char*>(Strom.Memory()), Strom.Size());
}
}
