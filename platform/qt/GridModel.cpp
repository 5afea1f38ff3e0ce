#include "platform/qt/GridModel.h"

#include "platform/qt/QtText.h"

#include <memory>

namespace velcaro::qt {

namespace {
// A figure as the grids show it: digits with the regional separators, maybe a sign.
bool LooksLikeFigure(const QString& s) {
    bool digit = false;
    for (QChar c : s) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-') &&
                 c != QLatin1Char('+') && c != QLatin1Char(' '))
            return false;
    }
    return digit;
}
} // namespace

GridModel::GridModel(QObject* parent, Failure failed)
    : CursorRowsModel(parent, std::move(failed)) {}

void GridModel::Show(QStringList titles, int rows, Reader reader) {
    if (titles == titles_ && rows == rowCount()) {
        ReadAgain(std::move(reader));
        return;
    }
    titles_ = std::move(titles);
    SetSource(static_cast<int>(titles_.size()), rows, std::move(reader));
}

void GridModel::SetContents(QStringList titles, std::vector<std::vector<std::string>> rows) {
    auto all = std::make_shared<const std::vector<std::vector<std::string>>>(std::move(rows));
    const int count = static_cast<int>(all->size());
    Show(std::move(titles), count, [all](int first, int n) {
        const auto from = all->begin() + first;
        return std::vector<std::vector<std::string>>(from,
                                                     from + std::min<long>(n, all->end() - from));
    });
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::TextAlignmentRole)
        return CursorRowsModel::data(index, role);
    // Figures line up on their units, as in any table of numbers.
    const bool figure = LooksLikeFigure(CursorRowsModel::data(index, Qt::DisplayRole).toString());
    return QVariant::fromValue(Qt::AlignVCenter | (figure ? Qt::AlignRight : Qt::AlignLeft));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return section >= 0 && section < titles_.size() ? titles_[section] : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = CursorRowsModel::flags(index);
    if (index.isValid() && editable && editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace velcaro::qt
