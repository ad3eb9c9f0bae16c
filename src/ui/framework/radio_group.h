#pragma once
// TRadioGroup: a titled group of radio buttons chosen by position, as the
// pages' "Store Type", "File Type" and "Save Type" groups need: items set as a
// list of texts, ItemIndex -1 when none is chosen. ItemIndexChanged fires for
// every change of the choice, by the user or by SetItemIndex.
//
// An item's text is what is stored and compared (session files keep it); its
// button may show a caption of its own with an Alt letter ("1 Table 1 F&ile"
// for "1 Table 1 File"), which Items and ItemText never return.
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(const QString& title = QString(), QWidget* parent = nullptr);

  // `captions`, when given, are the buttons' captions, one per item.
  void SetItems(const QStringList& items, const QStringList& captions = {});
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
  QStringList FItems;
};
