#pragma once
// One row of the N-to-N item map: whether the source item is converted, and
// the names of the source item and of its destination.
#include <QList>
#include <QString>

struct TItemMapItem {
  bool Selected = false;
  QString SourceName;
  QString DestName;

  bool operator==(const TItemMapItem& other) const = default;
};

using TItemMapItems = QList<TItemMapItem>;
