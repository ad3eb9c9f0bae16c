#include "engine/io/data_writer.h"

#include "engine/class_name.h"

QString TDataWriter::GetDescription() const {
  return QStringLiteral("DataWriter class ") + ClassNameOf(*this) + QStringLiteral("\r\n Desc: ") +
         GetDestText();
}
