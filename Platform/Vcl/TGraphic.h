// TGraphic: a graphic that a picture is loaded into; this stand-in keeps the picture's bytes as they
// were read, for the callers that pass a picture on (nothing here decodes it).
#pragma once

#include <cstdint>
#include <vector>

#include "TMemoryStream.h"

class TGraphic
{
public:
    virtual ~TGraphic() = default;

    // Reads the stream from its position to its end.
    virtual void LoadFromStream(TStream* pStream)
    {
        m_aDaten.clear();
        if (pStream == nullptr)
            return;
        const long long nRest = pStream->Size() - pStream->Position();
        if (nRest <= 0)
            return;
        m_aDaten.resize(static_cast<std::size_t>(nRest));
        pStream->ReadBuffer(m_aDaten.data(), static_cast<int>(nRest));
    }

    const std::vector<std::uint8_t>& GetBytes() const { return m_aDaten; }
    bool Empty() const { return m_aDaten.empty(); }

private:
    std::vector<std::uint8_t> m_aDaten;
};
