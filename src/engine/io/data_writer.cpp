/*
 * Builds the description from the runtime class name and the subclass's GetDestText.
 */
#include "engine/io/data_writer.h"

#include "base/object.h"

QString TDataWriter::GetDescription() const {
  return QStringLiteral("DataWriter class ") + TypeName(typeid(*this)) +
         QStringLiteral("\r\n Desc: ") + GetDestText();
}
