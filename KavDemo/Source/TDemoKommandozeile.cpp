#include "TDemoKommandozeile.h"

#include "Paths.h"

namespace KavDemo {

int TDemoKommandozeile::Lies(int argc, char** argv, const char* pszProgramm, const char* pszUsage,
                             const TOptionen& Optionen, std::ostream& out, std::ostream& err)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string s = argv[i];
        const auto it = Optionen.find(s);
        if (it != Optionen.end() && i + 1 < argc)
            it->second(argv[++i]);
        else if (s == "-h" || s == "--help")
        {
            out << pszUsage;
            return 0;
        }
        else
        {
            err << pszProgramm << ": unknown argument '" << s << "'\n" << pszUsage;
            return 2;
        }
    }
    return -1;
}

std::filesystem::path TDemoKommandozeile::EigenerOrdner()
{
    return std::filesystem::path(NativeProgramFolder()).parent_path();
}

} // namespace KavDemo
