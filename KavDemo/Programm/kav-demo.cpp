// kav-demo: the demo of ./kav demo (see TDemoAblauf.h).
//
//   kav-demo [--dir FOLDER] [--bin DIR] [--fault "KIND TRIGGER K once|always"]
// --dir keeps the demo's files in FOLDER (new or empty); without it a temporary folder is used and
// removed after success. --bin names the folder of kav-ets2 and KavConfig (default: this program's
// folder). --fault arms a fault of the simulated panel before the second download (to see a failed
// step reported).
#include "TDemoAblauf.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

const char* const pszUsage = "usage: kav-demo [--dir FOLDER] [--bin DIR] [--fault \"KIND TRIGGER K once|always\"]\n";

std::filesystem::path EigenerOrdner()
{
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : p.parent_path();
}

} // namespace

int main(int argc, char** argv)
{
    // The scripts play the user: the main program started through the stand-in stays headless,
    // also on a desktop.
    ::setenv("KAV_WINDOWS", "0", 1);
    KavDemo::RecDemoOptionen opt;
    opt.Programme = EigenerOrdner();
    for (int i = 1; i < argc; ++i)
    {
        const std::string s = argv[i];
        if ((s == "--dir" || s == "--bin" || s == "--fault") && i + 1 < argc)
        {
            const std::string w = argv[++i];
            if (s == "--dir")
                opt.Ordner = w;
            else if (s == "--bin")
                opt.Programme = w;
            else
                opt.sFehlerSchritt4 = w;
        }
        else if (s == "-h" || s == "--help")
        {
            std::cout << pszUsage;
            return 0;
        }
        else
        {
            std::cerr << "kav-demo: unknown argument '" << s << "'\n" << pszUsage;
            return 2;
        }
    }
    return KavDemo::TDemoAblauf::Lauf(opt, std::cout, std::cerr);
}
