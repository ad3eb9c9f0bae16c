/*
 * A group box whose radio buttons sit in an exclusive QButtonGroup with ids equal to item
 * positions, so the group's checked id is the item index. The group's toggle signal becomes
 * ItemIndexChanged, emitted only for the newly checked id.
 */
#include "ui/framework/radio_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->setSpacing(2);
  FButtons.setExclusive(true);
  connect(&FButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) emit ItemIndexChanged(id);
  });
}

// Old buttons are removed from the group before deletion, and a missing caption falls back to the
// item text. The new buttons start unchecked and nothing is emitted, so ItemIndex becomes -1
// silently.
void TRadioGroup::SetItems(const QStringList& items, const QStringList& captions) {
  for (QAbstractButton* button : FButtons.buttons()) {
    FButtons.removeButton(button);
    delete button;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(i < captions.size() ? captions.at(i) : items.at(i), this);
    FButtons.addButton(button, i);
    layout()->addWidget(button);
  }
  FItems = items;
}

QStringList TRadioGroup::Items() const {
  return FItems;
}

int TRadioGroup::ItemIndex() const {
  return FButtons.checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  // A valid index just checks its button, and the group's toggle signal does the emitting.
  if (QAbstractButton* button = Button(index)) {
    button->setChecked(true);
    return;
  }
  // Any other index clears the choice. An exclusive group will not uncheck its checked button, so
  // exclusivity is dropped for the moment, and -1 is emitted by hand because unchecking emits no
  // checked id. Nothing is emitted when nothing was checked.
  if (QAbstractButton* checked = FButtons.checkedButton()) {
    FButtons.setExclusive(false);
    checked->setChecked(false);
    FButtons.setExclusive(true);
    emit ItemIndexChanged(-1);
  }
}

QString TRadioGroup::ItemText() const {
  // For -1 or any id outside the list, value returns an empty string.
  return FItems.value(FButtons.checkedId());
}

QAbstractButton* TRadioGroup::Button(int index) const {
  return FButtons.button(index);
}
