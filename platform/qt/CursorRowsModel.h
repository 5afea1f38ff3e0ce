#pragma once
// The records of a long list (a lookup list over a cursor of 100 000 containers) as a Qt
// model that reads only the rows a view asks for, a block at a time, and keeps the blocks
// read until the cursor changes. The row count is the cursor's; a long list may start with
// its first rows counted and count the rest when it is about to be shown whole (CountAll;
// not fetchMore, which a tree view calls at every layout).
#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velcaro::qt {

class CursorRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Reads `count` rows from row `first`; each row holds one text per column.
    using Reader = std::function<std::vector<std::vector<std::string>>(int first, int count)>;
    // Told when a read fails (a damaged file): the view cannot stop to show an error box.
    using Failure = std::function<void(const std::string& message)>;
    // Counts every row, when the rows given to SetSource were only the first ones.
    using Counter = std::function<int()>;

    static constexpr int kBlockRows = 64;

    explicit CursorRowsModel(QObject* parent, Failure failed = {});

    // What the view shows from now on; the blocks read before are dropped. With `countAll`,
    // `rows` are the first rows and there may be more.
    void SetSource(int columns, int rows, Reader reader, Counter countAll = {});
    // Every row counted now (a view is about to show the whole list).
    void CountAll();
    // The same rows read afresh (a record changed, not how many there are): the blocks read
    // before are dropped and the views keep their place.
    void ReadAgain(Reader reader);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // How many blocks have been read since the last SetSource (for tests and benchmarks).
    int BlocksRead() const { return static_cast<int>(blocks_.size()); }

private:
    const std::vector<std::string>* Row(int row) const;

    Failure failed_;
    Reader reader_;
    Counter countAll_;
    int columns_ = 0;
    int rows_ = 0;
    mutable std::map<int, std::vector<std::vector<std::string>>> blocks_;
};

} // namespace velcaro::qt
