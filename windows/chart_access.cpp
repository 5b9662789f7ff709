// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chart_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>
#include <utility>

namespace tessaplex {
namespace {

// The values of one chart, kept as its child.
class ValuesHolder : public QObject {
 public:
  using QObject::QObject;
  ChartValues values;
};

// Looks through the direct children of the widget. ValuesHolder has no Q_OBJECT, so dynamic_cast
// tells it apart, not qobject_cast. Null means that PresentChart() was not called for this widget.
// As a child, the holder is deleted together with it.
ValuesHolder* HolderOf(const QWidget* view) {
  for (QObject* child : view->children()) {
    if (auto* holder = dynamic_cast<ValuesHolder*>(child)) return holder;
  }
  return nullptr;
}

class ChartAccessible;

// One cell of the table: its text, where it stands, and the chart it
// belongs to. Made when asked for and dropped when the values change.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  // The table is not owned. Its destructor drops the cells, so that none is left pointing to it.
  CellAccessible(QAccessibleInterface* table, int row, int column) : table_(table), row_(row), column_(column) {}

  bool isValid() const override { return table_ && table_->isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return table_->window(); }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return table_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  // A cell has no place of its own on the screen, so it reports that of the whole chart.
  QRect rect() const override { return table_->rect(); }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The result is passed on as void*, so it must already point to the right base class; with two
    // bases, `this` alone could be another address.
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return table_; }

 private:
  QAccessibleInterface* table_;
  int row_;
  int column_;
};

// The chart as a read-only table of its values.
class ChartAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit ChartAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::Table) {}
  ~ChartAccessible() override { DropCells(); }

  const ChartValues& Values() const {
    // Gives callers a valid reference to an empty table when the widget has no holder.
    static const ChartValues kNone;
    const ValuesHolder* holder = HolderOf(widget());
    return holder ? holder->values : kNone;
  }

  // The cells made so far belong to the old values.
  void DropCells() {
    // The cells are kept by id, and Qt deletes the interface that belongs to the id. The ids are
    // forgotten right after, so that cellAt() makes new cells.
    for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Offers the table functions; other kinds of interface are left to the base class.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The cells are the children, row by row.
  int childCount() const override { return rowCount() * columnCount(); }
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    // The test for no columns comes first because the next line divides by their number.
    if (columns == 0 || index < 0 || index >= childCount()) return nullptr;
    // With 3 columns, index 7 is row 2, column 1; indexOfChild() goes the other way with 2 * 3 + 1
    // = 7.
    return cellAt(index / columns, index % columns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Cells of another chart are turned down through their parent, since their row and column
    // would mean nothing here.
    if (!child || child->role() != QAccessible::Cell || child->parent() != this) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    // The key depends on the number of columns. After a change of the table's shape, an old key
    // could stand for another cell, one more reason to drop the cells along with the values.
    const int key = row * columnCount() + column;
    auto found = cells_.constFind(key);
    // The same cell is handed out while the values stay, so a screen reader can recognise it
    // again.
    if (found != cells_.constEnd()) return QAccessible::accessibleInterface(*found);
    auto* cell = new CellAccessible(const_cast<ChartAccessible*>(this), row, column);
    // Registering hands the cell to Qt, which from then on knows it by its id; DropCells() is what
    // ends its life.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  // value() gives an empty string for a column out of range, so no check is needed here.
  QString columnDescription(int column) const override { return Values().columns.value(column); }
  int columnCount() const override { return static_cast<int>(Values().columns.size()); }
  // The first cell of a row serves as its description.
  QString rowDescription(int row) const override { return Values().rows.value(row).value(0); }
  int rowCount() const override { return static_cast<int>(Values().rows.size()); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

 private:
  // Filled on demand by cellAt(), which is const, hence mutable.
  mutable QHash<int, QAccessible::Id> cells_;
};

QString CellAccessible::text(QAccessible::Text kind) const {
  // Cells answer to their name alone. The text is read from the holder at each call, not stored in
  // the cell; isValid() comes before the table is used.
  if (kind != QAccessible::Name || !isValid()) return {};
  const ChartValues& values = static_cast<ChartAccessible*>(table_)->Values();
  return values.rows.value(row_).value(column_);
}

// The dynamic property that marks the charts of PresentChart.
constexpr char kChartProperty[] = "tessaplexChart";

QAccessibleInterface* ChartFactory(const QString& /*class_name*/, QObject* object) {
  auto* view = qobject_cast<QWidget*>(object);
  // Null leaves the widget to other factories, so widgets without the mark keep the interface they
  // would have had.
  if (!view || !view->property(kChartProperty).toBool()) return nullptr;
  return new ChartAccessible(view);
}

}  // namespace

void PresentChart(QWidget* view, const QString& name) {
  // A static local is set up once, so the factory is installed at the first call and not again for
  // further charts. The comma gives the void call a value to store.
  static const bool installed = (QAccessible::installFactory(ChartFactory), true);
  (void)installed;
  // Must be set before an interface is asked for below, because ChartFactory() goes by this mark.
  view->setProperty(kChartProperty, true);
  view->setAccessibleName(name);
  view->setFocusPolicy(Qt::StrongFocus);
  // A second call for the same widget keeps the holder and its values.
  if (!HolderOf(view)) new ValuesHolder(view);
  // An interface made before would stay in use: drop it, so that the next
  // one asked for is the table.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(view)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

void SetChartValues(QWidget* view, const QString& description, ChartValues values) {
  ValuesHolder* holder = HolderOf(view);
  // Without PresentChart() before it, the call does nothing.
  if (!holder) return;
  // Cells of the old values must not outlive them.
  if (auto* table = dynamic_cast<ChartAccessible*>(QAccessible::queryAccessibleInterface(view))) table->DropCells();
  // The new values are in place before the reset is announced, so that a screen reader asking in
  // answer to it gets the new table.
  holder->values = std::move(values);
  view->setAccessibleDescription(description);
  QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&reset);
}

ChartValues ChartValuesOf(const QWidget* view) {
  // Returns a copy, which later calls of SetChartValues() don't change; a widget that is no chart
  // gives an empty one.
  const ValuesHolder* holder = HolderOf(view);
  return holder ? holder->values : ChartValues{};
}

}  // namespace tessaplex
