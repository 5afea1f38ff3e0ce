// Replaces a file the way Dorvik replaces its registry file, for the fault-injection sweep:
//   velcaro-faultinject-dorvik FILE TEXT
// prints "salvato" or "non salvato"; any other ending (a crash) is a fault.
#include "RegularFile.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: velcaro-faultinject-dorvik FILE TESTO\n";
        return 2;
    }
    std::cout << (dorvik::ReplaceFile(argv[1], argv[2]) ? "salvato" : "non salvato") << '\n';
    return 0;
}
