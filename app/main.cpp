#include <cstring>
#include <iostream>
#include <string>

namespace {

void PrintHelp() {
    std::cout << "pardavel - a social-deduction party game\n"
                 "\n"
                 "usage: pardavel <command> [options]\n"
                 "\n"
                 "commands:\n"
                 "  --help     show this text\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp();
        return 0;
    }
    std::cerr << "pardavel: unknown command '" << argv[1] << "' (see --help)\n";
    return 2;
}
