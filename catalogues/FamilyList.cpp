#include "catalogues/FamilyList.h"

#include "platform/Error.h"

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
    // A list of families holds some dozens of names. A file of many megabytes (a wrong file
    // under the list's name) would fill a drop-down list with millions of lines, for half a
    // minute and a gigabyte of memory: it is refused.
    constexpr std::size_t kLargest = 1024 * 1024;
    const std::string bytes = ReadTextFileBytes(path, shownName);
    if (bytes.size() > kLargest)
        throw Error("Il file \"" + shownName + "\" è troppo grande per una lista di famiglie (" +
                    std::to_string((bytes.size() + kLargest - 1) / kLargest) +
                    " MB; al massimo 1 MB).");
    return ParseFamilyList(bytes);
}

} // namespace velcaro::catalogues
