/*
 * Gives the base reader its defaults: the row number and header flag come from the protected
 * fields, and Reopen, limited opening and filtered values fall back to Open and GetValue.
 */
#include "engine/io/data_reader.h"

#include "base/object.h"

int TDataReader::GetRecNo() const {
  return FRecNo;
}

QString TDataReader::GetPositionText() const {
  return QStringLiteral(" Row ") + QString::number(FRecNo);
}

bool TDataReader::GetHasHeaderRow() const {
  return FHasHeaderRow;
}

QString TDataReader::GetDescription() const {
  return QStringLiteral("DataReader class ") + TypeName(typeid(*this)) +
         QStringLiteral("\r\n Desc: ") + GetSourceText();
}

void TDataReader::Reopen() {
  Open();
}

// The row limit is ignored, so the whole source is opened.
void TDataReader::OpenFirst(int) {
  Open();
}

void TDataReader::GetFilteredValue(int column, QString& out) {
  GetValue(column, out);
}

bool TDataReader::IsRecordCountUnknown() const {
  return false;
}
