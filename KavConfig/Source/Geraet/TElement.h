// TElement: one used or free piece of a memory area of the panel - a byte position with a first bit
// and a length in whole bytes or in bits.
//
// A byte-sized piece has (n bytes, 0 bits) and start bit 0; a piece of 1 to 7 bits has (0 bytes,
// k bits) and lies inside its start byte. A length of 8 bits counts as one byte when lengths are
// compared (Normalisiert).
#pragma once

namespace KavConfig {

class TElement
{
public:
    TElement() = default;
    TElement(int nStartByte, unsigned char bStartBit, int nLaengeByte, unsigned char bLaengeBit);

    int nStartByte = 0;
    unsigned char bStartBit = 0;
    int nLaengeByte = 0;
    unsigned char bLaengeBit = 0;

    // The length with 8 bits turned into one more byte.
    TElement Normalisiert() const;
    // The first byte behind the piece; a bit piece uses its start byte.
    int EndByte() const;
};

} // namespace KavConfig
