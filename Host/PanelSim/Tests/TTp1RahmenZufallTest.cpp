// The codec under random input, deterministic (fixed seeds): valid frames with octets changed,
// cut or added, and plain noise, as TP1 frames and as cEMI messages. Every input is refused with
// ETp1Rahmen or decoded; a decoded frame encodes to the same octets, a decoded cEMI message to a
// message that decodes to the same telegram.
#include "PanelSimTestHilfen.h"
#include "TTp1Rahmen.h"

#include <gtest/gtest.h>

#include <random>

using namespace PanelSim;
using namespace PanelSimTest;

namespace
{

// A random telegram of a random service, valid for a standard frame.
RecTelegramm ZufallsTelegramm(std::mt19937& rng)
{
    auto Zahl = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    RecTelegramm t;
    t.eDienst = static_cast<TEnumTp1Dienst::TEnum>(Zahl(TEnumTp1Dienst::TNak + 1));
    t.wQuelle = static_cast<std::uint16_t>(rng());
    t.wZiel = static_cast<std::uint16_t>(rng());
    t.bSequenz = static_cast<std::uint8_t>(Zahl(16));
    t.bPrioritaet = static_cast<std::uint8_t>(Zahl(4));
    t.bRoutingZaehler = static_cast<std::uint8_t>(Zahl(8));
    t.bWiederholt = Zahl(2) != 0;
    const bool bUser = t.eDienst == TEnumTp1Dienst::UserMemoryRead || t.eDienst == TEnumTp1Dienst::UserMemoryResponse
                       || t.eDienst == TEnumTp1Dienst::UserMemoryWrite;
    t.dwAdresse = bUser ? Zahl(0x100000) : Zahl(0x10000);
    t.bAnzahl = static_cast<std::uint8_t>(Zahl(bUser ? 16 : 64));
    const std::size_t nDaten = Zahl(bUser ? 12 : 13);
    for (std::size_t i = 0; i < nDaten; ++i)
        t.daten.push_back(static_cast<std::uint8_t>(rng()));
    switch (t.eDienst)
    {
    case TEnumTp1Dienst::DeviceDescriptorResponse:
    case TEnumTp1Dienst::IndividualAddressWrite:
        t.daten.resize(2);
        break;
    case TEnumTp1Dienst::IndividualAddressResponse:
        t.daten.clear();
        break;
    default:
        break;
    }
    return t;
}

Bytes Veraendert(Bytes v, std::mt19937& rng)
{
    const unsigned nArt = rng() % 5;
    if (nArt == 0 && !v.empty())
        v[rng() % v.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    else if (nArt == 1 && !v.empty())
        v[rng() % v.size()] = static_cast<std::uint8_t>(rng());
    else if (nArt == 2 && !v.empty())
        v.resize(rng() % v.size());
    else if (nArt == 3)
        for (unsigned i = 1 + rng() % 4; i > 0; --i)
            v.push_back(static_cast<std::uint8_t>(rng()));
    else
    {
        v.resize(rng() % 30);
        for (std::uint8_t& b : v)
            b = static_cast<std::uint8_t>(rng());
    }
    return v;
}

TEST(Tp1RahmenZufall, FramesAreRefusedOrRoundTrip)
{
    std::mt19937 rng(52);
    unsigned nGenommen = 0;
    for (int i = 0; i < 50000; ++i)
    {
        Bytes v = TTp1Rahmen::Kodieren(ZufallsTelegramm(rng));
        if (i % 2)
        {
            v = Veraendert(v, rng);
            // A changed frame with its checksum mended reaches the decoding of the fields.
            if (rng() % 2 && v.size() >= 2)
                v.back() = TTp1Rahmen::Pruefsumme(std::span(v).first(v.size() - 1));
        }
        try
        {
            const RecTelegramm t = TTp1Rahmen::Dekodieren(v);
            ASSERT_EQ(Hex(TTp1Rahmen::Kodieren(t)), Hex(v));
            ++nGenommen;
        }
        catch (const ETp1Rahmen&)
        {
            ASSERT_TRUE(i % 2) << "a valid frame was refused: " << Hex(v);
        }
    }
    EXPECT_GT(nGenommen, 25000u);
}

TEST(Tp1RahmenZufall, CemiMessagesAreRefusedOrRoundTrip)
{
    std::mt19937 rng(3671);
    const TEnumCemiNachricht::TEnum ae[] = {TEnumCemiNachricht::LDataReq, TEnumCemiNachricht::LDataCon,
                                            TEnumCemiNachricht::LDataInd};
    for (int i = 0; i < 50000; ++i)
    {
        RecCemiRahmen r;
        r.eNachricht = ae[rng() % 3];
        r.telegramm = ZufallsTelegramm(rng);
        r.bFehler = r.eNachricht == TEnumCemiNachricht::LDataCon && rng() % 2;
        Bytes v = TTp1Rahmen::CemiKodieren(r);
        if (i % 2)
            v = Veraendert(v, rng);
        try
        {
            const RecCemiRahmen g = TTp1Rahmen::CemiDekodieren(v);
            const Bytes w = TTp1Rahmen::CemiKodieren(g);
            ASSERT_EQ(Hex(TTp1Rahmen::CemiKodieren(TTp1Rahmen::CemiDekodieren(w))), Hex(w)) << "from " << Hex(v);
        }
        catch (const ETp1Rahmen&)
        {
            ASSERT_TRUE(i % 2) << "a valid message was refused: " << Hex(v);
        }
    }
}

} // namespace
