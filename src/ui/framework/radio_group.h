#pragma once
// TRadioGroup: a titled group of radio buttons chosen by position, as the
// pages' "Store Type", "File Type" and "Save Type" groups need: items set as a
// list of texts, ItemIndex -1 when none is chosen. ItemIndexChanged fires for
// every change of the choice, by the user or by SetItemIndex.
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(const QString& title = QString(), QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  QStringList Items() const;
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The chosen item's text; empty when none is chosen.
  QString ItemText() const;
  // The radio button of an item (for tests and focus).
  QAbstractButton* Button(int index) const;

 signals:
  void ItemIndexChanged(int index);

 private:
  QButtonGroup FButtons;
};
