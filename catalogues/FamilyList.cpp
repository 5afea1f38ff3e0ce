#include "catalogues/FamilyList.h"

#include "catalogues/TextFile.h"

namespace velcaro::catalogues {

std::vector<std::string> ParseFamilyList(std::string_view bytes) {
    std::vector<std::string> names = SplitLines(DecodeTextFile(bytes));
    // A line break at the very end adds no empty name.
    if (names.back().empty())
        names.pop_back();
    return names;
}

std::vector<std::string> ReadFamilyList(const std::string& path, const std::string& shownName) {
    return ParseFamilyList(ReadTextFileBytes(path, shownName));
}

} // namespace velcaro::catalogues
