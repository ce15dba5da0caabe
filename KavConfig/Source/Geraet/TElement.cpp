/*
 * Holds the arithmetic of a memory piece: it carries full groups of 8 bits over into the byte
 * length, so that lengths compare, and finds the first byte behind a piece, counting a started
 * byte as whole.
 */
#include "TElement.h"
#include "NobexLogFkt.h"

namespace KavConfig {

TElement::TElement(int nStartByte_, unsigned char bStartBit_, int nLaengeByte_, unsigned char bLaengeBit_)
    : nStartByte(nStartByte_), bStartBit(bStartBit_), nLaengeByte(nLaengeByte_), bLaengeBit(bLaengeBit_)
{
    LOGFKT("TElement::TElement");
}

TElement TElement::Normalisiert() const
{
    LOGFKT("TElement::Normalisiert");
    TElement e(*this);
    if (e.bLaengeBit >= 8)
    {
        e.nLaengeByte += e.bLaengeBit / 8;
        e.bLaengeBit = static_cast<unsigned char>(e.bLaengeBit % 8);
    }
    return e;
}

int TElement::EndByte() const
{
    LOGFKT("TElement::EndByte");
    return nStartByte + nLaengeByte + (bLaengeBit != 0 ? 1 : 0);
}

} // namespace KavConfig
