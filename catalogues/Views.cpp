// The Qt views of the catalogue windows and of the filter window. The four catalogue windows
// share one layout (uTabella.ui); the view set-up names its parts after the window and lays
// the window's fields into it, group by group, as the window's layout says.
#include "catalogues/Windows.h"
#include "platform/qt/Dress.h"
#include "platform/qt/QtText.h"
#include "platform/qt/View.h"

#include "ui_uFiltraggioRicerche.h"
#include "ui_uTabella.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <filesystem>

namespace velcaro::catalogues {

namespace {

using Kind = FieldControl::Kind;

// The pictures of the two tabs ("Edit", "Tabella").
const char* const kTabPictures[] = {"Images\\EDIT.ICO", "Images\\TABELLA.ICO"};

bool IsNumber(const store::Field* f) {
    return f && f->DataType() != store::FieldType::String &&
           f->DataType() != store::FieldType::Memo;
}

// Wide enough for what the field holds: a code, a description, a figure.
int FieldWidth(const FieldControl& fc, const store::Field* f) {
    if (fc.width > 0)
        return fc.width;
    if (IsNumber(f))
        return 96;
    const int size = f ? f->Size() : 0;
    if (size <= 10)
        return 96;
    return size <= 30 ? 200 : 280;
}

QIcon PictureIcon(const ui::Application& app, const char* picture) {
    const std::string path = app.ResolvePath(picture);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? QIcon(qt::ToQt(path)) : QIcon();
}

// One field: its caption on the left, its control on the right (a memo below its caption,
// the yes/no group across both columns); the editor's "..." beside the family list.
void LayField(const FieldControl& fc, const CatalogueWindow& form, QWidget* box,
              QGridLayout* grid) {
    const store::Field* field = form.Cursor().FindField(fc.field);
    const QString name = qt::ToQt(DataControlName(fc));
    const int row = grid->rowCount();
    if (fc.kind == Kind::YesNo) {
        auto* group = new QGroupBox(qt::Shown(fc.caption), box);
        group->setObjectName(name);
        grid->addWidget(group, row, 0, 1, 3);
        return;
    }
    auto* label = new QLabel(qt::Shown(fc.caption), box);
    label->setObjectName(qt::ToQt(CaptionLabelName(fc)));
    QWidget* control = nullptr;
    switch (fc.kind) {
    case Kind::Edit:
    case Kind::ReadOnly: {
        auto* edit = new QLineEdit(box);
        edit->setFixedWidth(FieldWidth(fc, field));
        if (IsNumber(field))
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        control = edit;
        break;
    }
    case Kind::FamilyList: {
        auto* list = new QComboBox(box);
        list->setFixedWidth(FieldWidth(fc, field));
        list->setMaxVisibleItems(12);
        control = list;
        break;
    }
    case Kind::Memo: {
        auto* memo = new QPlainTextEdit(box);
        memo->setMinimumHeight(90);
        memo->setTabChangesFocus(true); // a note of the record: Tab goes on to the next field
        control = memo;
        break;
    }
    case Kind::YesNo:
        break;
    }
    control->setObjectName(name);
    label->setBuddy(control);
    if (fc.kind == Kind::Memo) {
        // The whole width of its group: the last column is the one that stretches.
        grid->addWidget(label, row, 0, 1, 4);
        grid->addWidget(control, row + 1, 0, 1, 4);
        return;
    }
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1, Qt::AlignLeft);
    if (fc.kind == Kind::FamilyList && form.EditorButton()) {
        auto* editor = new QToolButton(box);
        editor->setObjectName(QStringLiteral("sbEditor"));
        editor->setText(QStringLiteral("..."));
        grid->addWidget(editor, row, 2);
    }
}

void LayGroups(const CatalogueWindow& form, Ui::fTabella& ui) {
    const CatalogueLayout& layout = form.Layout();
    // The fields of the top panel stand beside the navigator.
    int at = ui.lyPanel1->indexOf(ui.DBNavigator1) + 1;
    for (const FieldControl& fc : layout.topPanel) {
        auto* holder = new QWidget(ui.Panel1);
        auto* grid = new QGridLayout(holder);
        grid->setContentsMargins(12, 0, 0, 0);
        LayField(fc, form, holder, grid);
        ui.lyPanel1->insertWidget(at++, holder);
    }
    for (const FieldGroup& g : layout.groups) {
        QWidget* box = nullptr;
        if (g.name.empty()) {
            box = new QWidget(ui.pnlCampi);
        } else {
            auto* group = new QGroupBox(qt::Shown(g.caption), ui.pnlCampi);
            group->setObjectName(qt::ToQt(g.name));
            box = group;
        }
        auto* grid = new QGridLayout(box);
        if (g.name.empty())
            grid->setContentsMargins(0, 0, 0, 0);
        grid->setColumnStretch(3, 1);
        for (const FieldControl& fc : g.fields)
            LayField(fc, form, box, grid);
        grid->setRowStretch(grid->rowCount(), 1);
        ui.lyCampi->addWidget(box, g.row, g.column, g.rowSpan, g.columnSpan);
    }
    if (layout.pictures.empty()) {
        ui.pnlFigure->hide();
        return;
    }
    for (size_t i = 0; i < layout.pictures.size(); ++i) {
        auto* picture = new QLabel(ui.pnlFigure);
        picture->setObjectName(qt::ToQt("Image" + std::to_string(i + 1)));
        picture->setFixedSize(180, 108);
        picture->setAlignment(Qt::AlignCenter);
        picture->setProperty("proportional", true);
        ui.lyFigure->addWidget(picture);
    }
    ui.lyFigure->addStretch(1);
}

} // namespace

std::unique_ptr<qt::AnyView> MakeCatalogueView(CatalogueWindow& form, qt::QtHost& host) {
    const CatalogueLayout& layout = form.Layout();
    auto view = std::make_unique<qt::View<Ui::fTabella, QDialog>>();
    view->window = std::make_unique<QDialog>();
    QDialog& w = *view->window;
    Ui::fTabella& ui = view->ui;
    ui.setupUi(&w);

    // The shared layout takes the names of this window.
    w.setObjectName(qt::ToQt(layout.formName));
    ui.tsEdit->setObjectName(qt::ToQt(layout.editPage));
    ui.tsTabella->setObjectName(qt::ToQt(layout.tablePage));
    ui.DBGrid1->setObjectName(qt::ToQt(layout.grid));
    ui.StatusBar1->setObjectName(qt::ToQt(layout.statusBar));
    if (layout.filterButton.empty()) {
        delete ui.bbFiltriRicerche;
        ui.bbFiltriRicerche = nullptr;
    } else {
        ui.bbFiltriRicerche->setObjectName(qt::ToQt(layout.filterButton));
    }
    for (int i = 0; i < 2; ++i)
        ui.PageControl1->setTabIcon(i, PictureIcon(form.App(), kTabPictures[i]));
    LayGroups(form, ui);

    QTableView* grid = ui.DBGrid1;
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setHighlightSections(false);

    view->binder = qt::Bind(form, &w);
    host.Register(form, &w);

    // One panel, its text centred.
    for (QLabel* panel : ui.StatusBar1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        panel->setAlignment(Qt::AlignCenter);
    qt::DialogCaptionButtons(w);
    // A dialog of fixed size: as large as its laid-out fields ask (the grid's page wide enough
    // for several columns), never resized by the user.
    ui.PageControl1->setMinimumWidth(660);
    w.layout()->setSizeConstraint(QLayout::SetFixedSize);
    w.adjustSize();
    return view;
}

std::unique_ptr<qt::AnyView> FilterWindow::MakeView(TfFiltraggioRicerche& form, qt::QtHost& host) {
    auto view = qt::LoadAndBind<Ui::fFiltraggioRicerche, QDialog>(form, host);
    QDialog& w = *view->window;
    // Resizable, with the usual caption buttons of a window that may grow.
    w.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Filtering and searching exclude each other: the caption of the part not in use is
    // greyed with its box.
    qt::CaptionFollowsBox(*view->ui.lbFiltraggio, *view->ui.cbFiltraggioFamiglia);
    qt::CaptionFollowsBox(*view->ui.lbCodice, *view->ui.eRicercaCodice);
    return view;
}

} // namespace velcaro::catalogues
