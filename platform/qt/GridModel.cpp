#include "platform/qt/GridModel.h"

#include "platform/qt/QtText.h"

namespace velcaro::qt {

void GridModel::SetContents(QStringList titles, std::vector<std::vector<std::string>> rows) {
    if (titles == titles_ && rows == rows_)
        return;
    beginResetModel();
    titles_ = std::move(titles);
    rows_ = std::move(rows);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

namespace {
// A figure as the grids show it: digits with the regional separators, maybe a sign.
bool LooksLikeFigure(const std::string& s) {
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != ',' && c != '-' && c != '+' && c != ' ')
            return false;
    }
    return digit;
}
} // namespace

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole) || !index.isValid() ||
        index.row() >= rowCount())
        return {};
    const auto& row = rows_[static_cast<size_t>(index.row())];
    const auto col = static_cast<size_t>(index.column());
    if (role == Qt::TextAlignmentRole) {
        // Figures line up on their units, as in any table of numbers.
        const bool figure = col < row.size() && LooksLikeFigure(row[col]);
        return QVariant::fromValue(Qt::AlignVCenter | (figure ? Qt::AlignRight : Qt::AlignLeft));
    }
    return col < row.size() ? ToQt(row[col]) : QString();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < titles_.size() ? titles_[section] : QVariant();
    return {};
}

} // namespace velcaro::qt
