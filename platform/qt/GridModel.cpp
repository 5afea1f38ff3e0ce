#include "platform/qt/GridModel.h"

#include "platform/qt/QtText.h"

namespace velcaro::qt {

namespace {
// Rows read at a time: a screenful and some, so that scrolling a line reads nothing.
constexpr int kBlockRows = 64;
} // namespace

void GridModel::SetContents(QStringList titles, Rows_t rows) {
    if (!fetch_ && titles == titles_ && rows == rows_)
        return;
    beginResetModel();
    fetch_ = nullptr;
    count_ = 0;
    block_.clear();
    blockFirst_ = -1;
    titles_ = std::move(titles);
    rows_ = std::move(rows);
    endResetModel();
}

void GridModel::SetSource(QStringList titles, int rowCount, Fetch fetch) {
    const bool sameShape = fetch_ && titles == titles_ && rowCount == count_;
    block_.clear();
    blockFirst_ = -1;
    if (sameShape) {
        fetch_ = std::move(fetch);
        if (count_ > 0)
            emit dataChanged(index(0, 0), index(count_ - 1, static_cast<int>(titles_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_.clear();
    titles_ = std::move(titles);
    count_ = rowCount;
    fetch_ = std::move(fetch);
    endResetModel();
}

const std::vector<std::string>* GridModel::Row(int row) const {
    if (!fetch_)
        return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(row)]
                                                                 : nullptr;
    if (row < 0 || row >= count_)
        return nullptr;
    if (blockFirst_ < 0 || row < blockFirst_ || row >= blockFirst_ + static_cast<int>(block_.size())) {
        blockFirst_ = row - row % kBlockRows;
        block_ = fetch_(blockFirst_, kBlockRows);
    }
    const int i = row - blockFirst_;
    return i < static_cast<int>(block_.size()) ? &block_[static_cast<size_t>(i)] : nullptr;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return fetch_ ? count_ : static_cast<int>(rows_.size());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable && editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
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
    if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != Qt::EditRole) ||
        !index.isValid() || index.row() >= rowCount())
        return {};
    const std::vector<std::string>* cells = Row(index.row());
    if (!cells)
        return {};
    const auto& row = *cells;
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
