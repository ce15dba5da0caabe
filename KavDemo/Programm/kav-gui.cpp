// kav-gui: the main program's windows on the demo's panel device (./kav gui, see TFensterStart.h).
//
//   kav-gui --dir FOLDER [--screenshot FILE] [--bin DIR]
// --bin names the folder of kav-ets2 and KavConfig (default: this program's folder).
#include "TFensterStart.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

const char* const pszUsage = "usage: kav-gui --dir FOLDER [--screenshot FILE] [--bin DIR]\n";

std::filesystem::path EigenerOrdner()
{
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : p.parent_path();
}

} // namespace

int main(int argc, char** argv)
{
    KavDemo::RecFensterOptionen opt;
    opt.Programme = EigenerOrdner();
    for (int i = 1; i < argc; ++i)
    {
        const std::string s = argv[i];
        if ((s == "--dir" || s == "--bin" || s == "--screenshot") && i + 1 < argc)
        {
            const std::string w = argv[++i];
            if (s == "--dir")
                opt.Ordner = w;
            else if (s == "--bin")
                opt.Programme = w;
            else
                opt.Bild = w;
        }
        else if (s == "-h" || s == "--help")
        {
            std::cout << pszUsage;
            return 0;
        }
        else
        {
            std::cerr << "kav-gui: unknown argument '" << s << "'\n" << pszUsage;
            return 2;
        }
    }
    if (opt.Ordner.empty())
    {
        std::cerr << "kav-gui: --dir FOLDER is missing\n" << pszUsage;
        return 2;
    }
    return KavDemo::TFensterStart::Lauf(opt, std::cout, std::cerr);
}
